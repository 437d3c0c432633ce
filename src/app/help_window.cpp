// The help window over the manual in the program's resources.
#include "app/help_window.h"

#include <QAction>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

namespace qz::app {

namespace {
const QString kManualRoot = QStringLiteral("qrc:/qz/help/");
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)) {
    setWindowTitle(tr("QZ Help"));
    setWindowIcon(QIcon(QStringLiteral(":/qz/icons/qz.svg")));
    resize(720, 640);
    browser_->setOpenExternalLinks(true);

    auto* bar = new QToolBar(this);
    QAction* back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), tr("Back"), browser_,
                                   &QTextBrowser::backward);
    QAction* forward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), tr("Forward"), browser_,
                                      &QTextBrowser::forward);
    bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), tr("Contents"), browser_,
                   &QTextBrowser::home);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(tr("QZ Help - %1").arg(browser_->documentTitle())); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(browser_);
}

void HelpWindow::ShowPage(const QString& page) {
    if (browser_->source().isEmpty()) browser_->setSource(QUrl(kManualRoot + QStringLiteral("index.html")));
    if (!page.isEmpty()) browser_->setSource(QUrl(kManualRoot + page));
    show();
    raise();
    activateWindow();
}

}  // namespace qz::app
