// The child frame of a chart view.
#include "app/child_frame.h"

#include <QCloseEvent>

#include "app/chart_document.h"
#include "app/qz_app.h"
#include "app/qz_view.h"

namespace qz::app {

CChildFrame::CChildFrame(CQZApp& app, ChartDocument& document, QWidget* parent)
    : QMdiSubWindow(parent), app_(app), document_(document), view_(new CQZView(document, this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(view_);
    resize(830, 655);
    connect(&document_, &ChartDocument::modifiedChanged, this,
            [this](bool modified) { setWindowModified(modified); });
    setWindowModified(document_.IsModified());
    setWindowIcon(QIcon(QStringLiteral(":/qz/icons/qz.svg")));
}

void CChildFrame::UpdateTitle() {
    QString title = document_.Title();
    const auto& views = document_.Views();
    if (views.size() > 1) title += QStringLiteral(":%1").arg(views.indexOf(view_) + 1);
    setWindowTitle(title + QStringLiteral("[*]"));
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    // Only the last window of a document closes the document, and only when its changes are dealt with.
    if (document_.Views().size() == 1 && !app_.SaveModified(document_)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

}  // namespace qz::app
