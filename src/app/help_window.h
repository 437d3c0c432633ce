// The help window: the user manual bundled with the program, shown in a browser with its own
// back, forward and contents buttons.
#pragma once

#include <QWidget>

class QTextBrowser;

namespace qz::app {

class HelpWindow : public QWidget {
    Q_OBJECT

  public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows a page of the manual ("index.html", "pages.html", ...) and brings the window forward.
    void ShowPage(const QString& page);

    QTextBrowser* Browser() const { return browser_; }

  private:
    QTextBrowser* browser_;
};

}  // namespace qz::app
