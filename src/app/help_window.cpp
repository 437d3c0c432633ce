// The help window over the manual in the program's resources.
#include "app/help_window.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/language.h"

namespace qz::app {

// Worked out from the current language at each call, so comparing it with root_ shows whether the
// language has changed since the pages were loaded. The trailing slash is needed because page
// names are appended directly.
QString HelpWindow::ManualRoot() {
    return CurrentLanguage() == QLatin1String("ru") ? QStringLiteral("qrc:/qz/help/ru/")
                                                    : QStringLiteral("qrc:/qz/help/");
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)) {
    setWindowIcon(QIcon(QStringLiteral(":/qz/icons/qz.svg")));
    resize(720, 640);
    // Links that leave the manual open in the desktop's own browser.
    browser_->setOpenExternalLinks(true);

    auto* bar = new QToolBar(this);
    // The actions are created without text; Retranslate supplies it, both here at the end and
    // after a language change.
    back_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QString(), browser_,
                           &QTextBrowser::backward);
    forward_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QString(), browser_,
                              &QTextBrowser::forward);
    // The contents of the manual shown now (QTextBrowser's home would stay the first language's).
    contents_ = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QString(), this,
                               [this] { browser_->setSource(QUrl(root_ + QStringLiteral("index.html"))); });
    // No history exists yet; from here on the browser's signals switch the two buttons.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(tr("QZ Help - %1").arg(browser_->documentTitle())); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(browser_);
    // Comes last because it uses all three actions; with no page loaded it sets only the texts and
    // the plain title.
    Retranslate();
}

void HelpWindow::Retranslate() {
    back_->setText(tr("Back"));
    forward_->setText(tr("Forward"));
    contents_->setText(tr("Contents"));
    // Before the first page there is nothing to reload, and root_ stays empty until ShowPage sets
    // it.
    if (browser_->source().isEmpty()) {
        setWindowTitle(tr("QZ Help"));
        return;
    }
    // The same page in the other language; the history starts anew there.
    const QString root = ManualRoot();
    // A language event may arrive without the folder changing; the page and its history are then
    // left alone.
    if (root == root_) return;
    // Only the file name is carried over: from "qrc:/qz/help/ru/pages.html" it is "pages.html".
    // This relies on both manuals using the same file names.
    const QString page = QFileInfo(browser_->source().path()).fileName();
    root_ = root;
    browser_->clearHistory();
    // The contents page is loaded before the page itself, so one step Back from there leads to the
    // contents in the same language.
    browser_->setSource(QUrl(root_ + QStringLiteral("index.html")));
    if (page != QLatin1String("index.html")) browser_->setSource(QUrl(root_ + page));
}

void HelpWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QWidget::changeEvent(event);
}

// An empty page name means no particular page: the first call shows the contents, and a later one
// leaves the current page as it is unless the language has changed.
void HelpWindow::ShowPage(const QString& page) {
    if (browser_->source().isEmpty() || root_ != ManualRoot()) {
        root_ = ManualRoot();
        browser_->clearHistory();
        browser_->setSource(QUrl(root_ + QStringLiteral("index.html")));
    }
    if (!page.isEmpty()) browser_->setSource(QUrl(root_ + page));
    // An open window may be minimised behind others or lack the focus, so showing it is followed
    // by raising and activating it.
    show();
    raise();
    activateWindow();
}

}  // namespace qz::app
