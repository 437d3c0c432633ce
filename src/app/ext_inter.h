// The report window: every report is shown here, a text report in a fixed-width font that wraps at the
// window's width and may be typed into, an HTML report rendered; with Save (UTF-8, or Windows-1251 with
// CR LF), Print, Find, OK and Cancel and the picture of Ganesha.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class QTextBrowser;
class QTextDocument;
class QWidget;

namespace qz::app {

class CExtInter : public QDialog {
    Q_OBJECT
  public:
    // What the user may type up to; a longer report is still shown, and saved, whole.
    static constexpr int kTypingLimit = 60000;

    enum class Kind {
        Text,  // shown as text, editable
        Html,  // shown rendered, read only; saved as its source
    };
    enum class Encoding {
        Utf8,         // UTF-8 with the platform's line ends ("\n")
        Windows1251,  // code page 1251 with "\r\n", byte for byte what the report was made as
    };

    // cp1251Text: the report, code page 1251 with "\r\n" line ends. exec() returns Accepted for OK and
    // Rejected for Cancel.
    CExtInter(const std::string& cp1251Text, QWidget* parent, Kind kind = Kind::Text);
    ~CExtInter() override;

    // The report as it was given.
    const std::string& Text() const { return m_text; }
    Kind ReportKind() const { return kind_; }

    // What Save writes in an encoding: the text the window holds now, typed changes included (its own
    // line breaks, not the window's wrapping). Untouched, the Windows-1251 form is exactly the report
    // as given; an HTML report is its source, whose charset declaration the UTF-8 form names anew.
    std::string SavedBytes(Encoding encoding) const;
    // Whether every character of the window's text has a form in Windows-1251 (others become '?').
    bool FitsWindows1251() const;

    // Save: asks for a file name and encoding ("interpre.txt", or "interpre.html" for an HTML report,
    // proposed; overwriting confirmed) and writes the report to it. The window stays open; a failed
    // write is reported in a message box.
    void OnSave();
    // Writes SavedBytes(encoding) to path; false with a message when that failed.
    bool SaveTo(const QString& path, QString* error = nullptr, Encoding encoding = Encoding::Utf8) const;

    // Print: the printer dialog, then the report as the window holds it.
    void OnPrint();
    void PrintTo(QPrinter& printer) const;

    // Find (Ctrl+F): the find line under the report; Enter or F3 finds the next occurrence, Shift+Enter
    // or Shift+F3 the one before, from the end round to the start; Escape closes the line.
    void OnFind();
    // Selects the next (or previous) occurrence of text, any case, wrapping around; false when the
    // report does not hold it.
    bool FindText(const QString& text, bool backwards = false);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void LimitTyping(int position, int removed, int added);
    int TypedLength() const;
    QTextDocument* Document() const;
    QWidget* Viewer() const;
    QString WindowText() const;
    bool Typed() const;

    std::string m_text;
    Kind kind_;
    QString shownText_;                // the window's text before anything was typed
    QPlainTextEdit* edit_ = nullptr;   // a text report
    QTextBrowser* browser_ = nullptr;  // an HTML report
    QWidget* findBar_ = nullptr;
    QLineEdit* findText_ = nullptr;
    QLabel* findNote_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    bool trimming_ = false;
};

}  // namespace qz::app
