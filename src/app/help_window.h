// The help window: the user manual bundled with the program, in the interface's language, shown in a
// browser with its own back, forward and contents buttons.
#pragma once

#include <QWidget>

class QAction;
class QTextBrowser;

namespace qz::app {

class HelpWindow : public QWidget {
    Q_OBJECT

  public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows a page of the manual ("index.html", "pages.html", ...) and brings the window forward.
    void ShowPage(const QString& page);

    QTextBrowser* Browser() const { return browser_; }

    // The folder of the manual in the interface's language: "qrc:/qz/help/" or "qrc:/qz/help/ru/".
    static QString ManualRoot();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void Retranslate();

    QTextBrowser* browser_;
    QAction* back_;
    QAction* forward_;
    QAction* contents_;
    QString root_;  // the manual's folder the browser shows
};

}  // namespace qz::app
