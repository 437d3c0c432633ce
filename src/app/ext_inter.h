// The report window: every text report is shown here in a fixed-width font, with Save, OK and Cancel
// and the picture of Ganesha.
#pragma once

#include <QDialog>
#include <QString>
#include <string>

class QPlainTextEdit;

namespace qz::app {

class CExtInter : public QDialog {
    Q_OBJECT
  public:
    // What the user may type up to; a longer report is still shown, and saved, whole.
    static constexpr int kTypingLimit = 60000;

    // cp1251Text: the report, code page 1251 with "\r\n" line ends. exec() returns Accepted for OK and
    // Rejected for Cancel.
    CExtInter(const std::string& cp1251Text, QWidget* parent);

    // The report as it was given: Save writes these bytes, whatever was typed into the window.
    const std::string& Text() const { return m_text; }

    // Save: asks for a file name ("interpre.txt" proposed, overwriting confirmed) and writes the
    // report to it. The window stays open; a failed write is reported in a message box.
    void OnSave();
    // Writes the report's exact bytes to path; false with a message when that failed.
    bool SaveTo(const QString& path, QString* error = nullptr) const;

  private:
    void LimitTyping(int position, int removed, int added);
    int TypedLength() const;

    std::string m_text;
    QPlainTextEdit* edit_;
    bool trimming_ = false;
};

}  // namespace qz::app
