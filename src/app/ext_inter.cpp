// The report window.
#include "app/ext_inter.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <filesystem>

#include "app/about_dialog.h"
#include "app/data_edit.h"
#include "chart/chartfile.h"
#include "chart/cp1251.h"

namespace qz::app {

namespace {

// Shows a report in a dialog, as editable plain text or as HTML in a read-only browser, and lets
// the user search, save and print it. The constructor builds just one of the two viewers, and
// Document, Viewer and WindowText spare the other methods from asking which. m_text keeps the
// report's code page 1251 bytes as given, while shownText_ keeps what the text window held at the
// start; Typed compares against the latter to decide whether SavedBytes starts from the bytes or
// from the window. Searching runs through FindText, whether started by button, shortcut or the
// Enter key caught in eventFilter. The encoding of the last save is remembered in the
// application's settings under this key.
const QString kEncodingKey = QStringLiteral("Report/encoding");

// "\r\n" line ends to the platform's "\n"; a lone "\r" stays.
std::string UnixLines(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The length is tested before the next character is read, so a "\r" at the very end is
        // kept. For example "a\r\nb\rc" becomes "a\nb\rc".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

QPushButton* NewButton(QWidget* parent, const char* text, const char* objectName, const QString& title,
                       const QString& help) {
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(QString::fromLatin1(objectName));
    // Push buttons in a dialog are auto-default unless told otherwise, and would take over the
    // Enter key whenever they have the focus. With this off, OK stays the one default button.
    button->setAutoDefault(false);
    entry::Explain(button, title, help);
    return button;
}

}  // namespace

CExtInter::CExtInter(const std::string& cp1251Text, QWidget* parent, Kind kind)
    : QDialog(parent), m_text(cp1251Text), kind_(kind) {
    setWindowTitle(QStringLiteral("Interpretations of the Chart"));
    // The reports' tables line up only in a fixed-width font.
    QFont font(QStringLiteral("Courier New"), 11);
    // The style hint steers the choice to another typewriter face where Courier New is not
    // installed.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // Child widgets inherit this font, which is why the browser and the parts of the find line set
    // the application's font for themselves.
    setFont(font);

    const QString shown = QString::fromStdString(chart::Cp1251ToUtf8(m_text));
    if (kind_ == Kind::Html) {
        browser_ = new QTextBrowser(this);
        browser_->setObjectName(QStringLiteral("report"));
        browser_->setFont(QApplication::font());
        // A click on a link must not replace the report: searching, printing and Save all assume
        // the browser still holds it.
        browser_->setOpenLinks(false);
        browser_->setHtml(shown);
        entry::Explain(browser_, QStringLiteral("Report"),
                       QStringLiteral("The HTML report as a browser shows it. Save writes its HTML source."));
    } else {
        edit_ = new QPlainTextEdit(this);
        edit_->setObjectName(QStringLiteral("report"));
        // Long paragraphs wrap at the window's width; the text keeps its own lines.
        edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QString text = shown;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        edit_->setPlainText(text);
        // Read back from the widget, not taken from the string passed in, so that anything the
        // document changes while loading does not count as typing. It has to follow setPlainText
        // and precede the first edit.
        shownText_ = WindowText();
        // Connected only after the report is loaded. Earlier, loading would itself count as added
        // text and a long report would be cut to the typing limit.
        connect(edit_->document(), &QTextDocument::contentsChange, this, &CExtInter::LimitTyping);
        entry::Explain(edit_, QStringLiteral("Report"),
                       QStringLiteral("The report's text. You may type into it: Save and Print take the text "
                                      "as it stands here, with its own line breaks."));
    }

    auto* save = NewButton(this, "&Save", "save", QStringLiteral("Save"),
                           QStringLiteral("Writes the report, as the window holds it, to a file: UTF-8, or "
                                          "Windows-1251 with CR LF line ends (the file type of the dialog "
                                          "chooses)."));
    connect(save, &QPushButton::clicked, this, &CExtInter::OnSave);
    auto* ok = NewButton(this, "OK", "ok", QStringLiteral("OK"),
                         QStringLiteral("Closes the window and redraws the chart's pages."));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* print = NewButton(this, "&Print", "print", QStringLiteral("Print"),
                            QStringLiteral("Prints the report as the window holds it."));
    connect(print, &QPushButton::clicked, this, &CExtInter::OnPrint);
    auto* find = NewButton(this, "&Find", "find", QStringLiteral("Find"),
                           QStringLiteral("Finds a word in the report (Ctrl+F; F3 the next, Shift+F3 the one "
                                          "before)."));
    connect(find, &QPushButton::clicked, this, &CExtInter::OnFind);
    auto* cancel = NewButton(this, "Cancel", "cancel", QStringLiteral("Cancel"),
                             QStringLiteral("Closes the window and changes nothing."));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    QAbstractButton* whatsThis = entry::NewWhatsThisButton(this);

    // The find line, under the report until Escape closes it.
    findBar_ = new QWidget(this);
    findBar_->setObjectName(QStringLiteral("findBar"));
    findText_ = new QLineEdit(findBar_);
    findText_->setObjectName(QStringLiteral("findText"));
    findText_->setFont(QApplication::font());
    // The dialog sees the line's key presses first, so that eventFilter can keep Enter and Escape
    // from reaching the dialog's own handling.
    findText_->installEventFilter(this);
    entry::Explain(
        findText_, QStringLiteral("Find"),
        QStringLiteral("The text to find, in any case. Enter finds the next occurrence, Shift+Enter "
                       "the one before; Escape closes the line."));
    auto* findLabel = new QLabel(QStringLiteral("Fi&nd:"), findBar_);
    findLabel->setBuddy(findText_);
    findLabel->setFont(QApplication::font());
    auto* next = NewButton(findBar_, "Ne&xt", "findNext", QStringLiteral("Next"),
                           QStringLiteral("Finds the next occurrence (F3)."));
    auto* previous = NewButton(findBar_, "Pre&vious", "findPrevious", QStringLiteral("Previous"),
                               QStringLiteral("Finds the occurrence before (Shift+F3)."));
    for (QWidget* w : {static_cast<QWidget*>(next), static_cast<QWidget*>(previous)}) {
        w->setFont(QApplication::font());
    }
    findNote_ = new QLabel(findBar_);
    findNote_->setObjectName(QStringLiteral("findNote"));
    findNote_->setFont(QApplication::font());
    connect(next, &QPushButton::clicked, this, [this] { FindText(findText_->text()); });
    connect(previous, &QPushButton::clicked, this, [this] { FindText(findText_->text(), true); });
    // The note describes the last search, so it goes as soon as the user changes the text.
    // textEdited is not sent for changes made by the program.
    connect(findText_, &QLineEdit::textEdited, this, [this] { findNote_->clear(); });
    auto* findRow = new QHBoxLayout(findBar_);
    findRow->setContentsMargins(0, 0, 0, 0);
    findRow->addWidget(findLabel);
    findRow->addWidget(findText_, 1);
    findRow->addWidget(next);
    findRow->addWidget(previous);
    findRow->addWidget(findNote_);
    // Hidden explicitly, because otherwise the line would appear together with the dialog's other
    // children. OnFind shows it.
    findBar_->hide();

    auto* findKey = new QShortcut(QKeySequence::Find, this);
    connect(findKey, &QShortcut::activated, this, &CExtInter::OnFind);
    auto* nextKey = new QShortcut(QKeySequence(Qt::Key_F3), this);
    // F3 also works while the find line is closed, by repeating the last text. With nothing to
    // look for yet, it opens the line instead.
    connect(nextKey, &QShortcut::activated, this, [this] {
        if (findText_->text().isEmpty()) {
            OnFind();
        } else {
            FindText(findText_->text());
        }
    });
    auto* previousKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this);
    connect(previousKey, &QShortcut::activated, this, [this] {
        if (!findText_->text().isEmpty()) FindText(findText_->text(), true);
    });

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setPixmap(GaneshaPicture(devicePixelRatioF()));
    picture->setFixedSize(150, 200);
    auto* blessing = new QLabel(QStringLiteral("Om Shri\nMahaGanapataye\nNamah"), this);
    blessing->setObjectName(QStringLiteral("blessing"));
    blessing->setAlignment(Qt::AlignCenter);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(save);
    buttonRow->addWidget(ok);
    auto* toolRow = new QHBoxLayout;
    toolRow->addWidget(print);
    toolRow->addWidget(find);
    auto* cancelRow = new QHBoxLayout;
    cancelRow->addWidget(whatsThis);
    cancelRow->addStretch();
    cancelRow->addWidget(cancel);
    auto* side = new QVBoxLayout;
    side->addLayout(buttonRow);
    side->addLayout(toolRow);
    side->addWidget(picture, 0, Qt::AlignHCenter);
    side->addWidget(blessing);
    side->addStretch();
    side->addLayout(cancelRow);
    auto* left = new QVBoxLayout;
    // The viewer takes all the spare height of the column, so it shrinks when the find line below
    // it is shown and grows back when that is hidden.
    left->addWidget(Viewer(), 1);
    left->addWidget(findBar_);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(side);

    // The window's first size: 356 x 325 dialog units of its font.
    const QFontMetrics metrics(font);
    // A horizontal dialog unit is a quarter of the average character width, a vertical one an
    // eighth of the font's height. With characters 9 wide and 17 high this gives 9 * 356 / 4 = 801
    // by 17 * 325 / 8 = 690. Multiplying first matters in whole numbers: 9 / 4 * 356 would give
    // only 712.
    resize(metrics.averageCharWidth() * 356 / 4, metrics.height() * 325 / 8);
}

// Defined here, where QPrinter is a complete type, because destroying the printer held by printer_
// needs its full definition.
CExtInter::~CExtInter() = default;

// edit_ exists only for a text report and browser_ only for an HTML one. The choice relies on
// edit_ being null in an HTML window.
QTextDocument* CExtInter::Document() const {
    return edit_ ? edit_->document() : browser_->document();
}

QWidget* CExtInter::Viewer() const {
    return edit_ ? static_cast<QWidget*>(edit_) : static_cast<QWidget*>(browser_);
}

QString CExtInter::WindowText() const {
    // The raw text keeps no-break spaces; its paragraph marks are the text's line breaks.
    QString text = Document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    // A line separator is a soft break inside a paragraph, as Shift+Enter types it. It becomes an
    // ordinary line end too, so callers meet "\n" as the only break.
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

int CExtInter::TypedLength() const {
    // Counted as the text is kept: each line break is the two characters "\r\n".
    const QTextDocument* doc = Document();
    // characterCount includes the mark that ends the last paragraph, hence the first -1. Each
    // break between paragraphs is already counted once, and blockCount() - 1 adds its second
    // character. For "ab" and "cd" on two lines: 6 - 1 + (2 - 1) = 6, the length of "ab\r\ncd".
    return doc->characterCount() - 1 + (doc->blockCount() - 1);
}

// Runs after each change of the text, when the new characters are already in the document, so the
// limit is kept by taking the surplus out again. Changes that do not lengthen the text pass
// untouched, which lets the user shorten a report that is over the limit.
void CExtInter::LimitTyping(int position, int removed, int added) {
    if (trimming_ || added <= removed) return;
    // The surplus is capped by the net growth of this one change. If 20 characters replace 4 and
    // the text is now 10 over the limit, min(10, 16) = 10 are removed. If the report alone was 50
    // over and one character is typed, min(51, 1) = 1, so just that character goes.
    const int excess = std::min(TypedLength() - kTypingLimit, added - removed);
    if (excess <= 0) return;
    // Refuse the tail of what was just typed or pasted; the report's own text is never cut.
    trimming_ = true;
    // Removing text signals another change of the document and so calls this method again;
    // trimming_ makes that inner call return at once.
    QTextCursor cursor(edit_->document());
    cursor.setPosition(position + added - excess);
    cursor.setPosition(position + added, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    trimming_ = false;
}

// Compares the whole text at each call instead of keeping a "modified" flag. An HTML report cannot
// be edited, so it never counts as typed.
bool CExtInter::Typed() const {
    // Typing that was undone, or typed back as it stood, leaves the report as it was given.
    return kind_ == Kind::Text && WindowText() != shownText_;
}

// An untouched report is written from m_text, so in Windows-1251 the file gets exactly the bytes
// the window was given. Only after typing does the window's text become the source, and its line
// ends are then rebuilt for the chosen encoding.
std::string CExtInter::SavedBytes(Encoding encoding) const {
    if (!Typed()) {
        if (encoding == Encoding::Windows1251) return m_text;
        std::string utf8 = UnixLines(chart::Cp1251ToUtf8(m_text));
        if (kind_ == Kind::Html) {
            // The source says which code page it is written in; in UTF-8 it must say so.
            static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*[\"']?windows-1251"),
                                                    QRegularExpression::CaseInsensitiveOption);
            utf8 =
                QString::fromStdString(utf8).replace(charset, QStringLiteral("charset=utf-8")).toStdString();
        }
        return utf8;
    }
    QString text = WindowText();
    if (encoding == Encoding::Utf8) return text.toStdString();
    // WindowText gives "\n" alone, so each line end becomes exactly one "\r\n" here, as the file
    // type in the save dialog promises.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return chart::Utf8ToCp1251(text.toStdString());
}

// Converts the text to code page 1251 and back and looks for a difference. A character without a
// form there returns changed, while a question mark the user typed returns as itself and raises no
// alarm. An untouched report came from that code page and needs no test.
bool CExtInter::FitsWindows1251() const {
    if (!Typed()) return true;
    const std::string utf8 = WindowText().toStdString();
    return chart::Cp1251ToUtf8(chart::Utf8ToCp1251(utf8)) == utf8;
}

bool CExtInter::SaveTo(const QString& path, QString* error, Encoding encoding) const {
    const chart::FileResult result =
        chart::WriteFileAtomically(std::filesystem::path(path.toStdString()), SavedBytes(encoding));
    // error is written only on failure and may be null when the caller wants just the result.
    if (!result && error) *error = QString::fromStdString(result.message);
    return static_cast<bool>(result);
}

void CExtInter::OnSave() {
    const bool html = kind_ == Kind::Html;
    const QString kind = html ? QStringLiteral("HTML Files") : QStringLiteral("Text Files");
    const QString patterns = html ? QStringLiteral("(*.html *.htm)") : QStringLiteral("(*.txt)");
    const QString utf8 = QStringLiteral("%1, UTF-8 %2").arg(kind, patterns);
    // These two strings are more than labels: the filter selected in the dialog is compared with
    // this one to find the encoding, so the list and the comparison must use the same text.
    const QString cp1251 = QStringLiteral("%1, Windows-1251 with CR LF %2").arg(kind, patterns);
    QFileDialog dialog(this, QStringLiteral("Save As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({utf8, cp1251});
    // The encoding chosen last time is offered first.
    const bool lastWas1251 = QSettings().value(kEncodingKey).toString() == QLatin1String("windows-1251");
    dialog.selectNameFilter(lastWas1251 ? cp1251 : utf8);
    // Added by the dialog when the user types a name without an extension.
    dialog.setDefaultSuffix(html ? QStringLiteral("html") : QStringLiteral("txt"));
    dialog.selectFile(html ? QStringLiteral("interpre.html") : QStringLiteral("interpre.txt"));
    if (dialog.exec() != QDialog::Accepted) return;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return;
    const Encoding encoding = dialog.selectedNameFilter() == cp1251 ? Encoding::Windows1251 : Encoding::Utf8;
    // Stored before the question and the write below, so the choice is remembered even if the user
    // then answers No or the save fails.
    QSettings().setValue(kEncodingKey, encoding == Encoding::Windows1251 ? QStringLiteral("windows-1251")
                                                                         : QStringLiteral("utf-8"));
    if (encoding == Encoding::Windows1251 && !FitsWindows1251()) {
        const auto answer = QMessageBox::question(
            this, QStringLiteral("QZ"),
            QStringLiteral("Some characters of the text have no form in Windows-1251 and are written as "
                           "'?'. Save all the same?"));
        // Any answer but Yes, including closing the box, leaves without writing a file.
        if (answer != QMessageBox::Yes) return;
    }
    QString error;
    if (!SaveTo(files.first(), &error, encoding)) QMessageBox::critical(this, QStringLiteral("QZ"), error);
}

void CExtInter::PrintTo(QPrinter& printer) const {
    // The two viewers' classes have no common base with print(), so each is called through its own
    // pointer. FindText branches at its end for the same reason, to set the cursor.
    if (edit_) {
        edit_->print(&printer);
    } else {
        browser_->print(&printer);
    }
}

void CExtInter::OnPrint() {
    // Created at the first print and kept with the window, so the settings made in the print
    // dialog are still there for the next one.
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer_.get(), this);
    dialog.setWindowTitle(QStringLiteral("Print"));
    if (dialog.exec() != QDialog::Accepted) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PrintTo(*printer_);
    // Override cursors are stacked, so each one set needs its own restore; without it the whole
    // application would keep the wait cursor.
    QApplication::restoreOverrideCursor();
}

void CExtInter::OnFind() {
    findBar_->show();
    findText_->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, typing replaces it and Enter repeats it.
    findText_->selectAll();
}

// Searches from the viewer's cursor and selects the match there, so the selection itself marks
// where the next call goes on: forwards from its end, backwards from its start. In "ab ab" with
// the cursor at 0, "ab" is found at 0, then at 3, then at 0 again by wrapping. No case flag is
// passed, so case is ignored. Returns false for an empty text or no match, and the viewer's
// selection then stays as it was.
bool CExtInter::FindText(const QString& text, bool backwards) {
    if (text.isEmpty()) return false;
    QTextDocument* doc = Document();
    const QTextDocument::FindFlags flags =
        backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    const QTextCursor from = edit_ ? edit_->textCursor() : browser_->textCursor();
    QTextCursor found = doc->find(text, from, flags);
    bool wrapped = false;
    if (found.isNull()) {
        // Round from the end to the start (or back from the start to the end).
        QTextCursor edge(doc);
        // A new cursor stands at the start of the document, which is right for a forward search;
        // only a backward one has to be moved.
        if (backwards) edge.movePosition(QTextCursor::End);
        found = doc->find(text, edge, flags);
        // Also true when the only occurrence is the one already selected: the search comes round
        // to it again.
        wrapped = !found.isNull();
    }
    if (found.isNull()) {
        findNote_->setText(QStringLiteral("Not found"));
        return false;
    }
    // The empty string clears a note left by an earlier search.
    findNote_->setText(wrapped ? QStringLiteral("From the other end") : QString());
    if (edit_) {
        edit_->setTextCursor(found);
        edit_->ensureCursorVisible();
    } else {
        browser_->setTextCursor(found);
        browser_->ensureCursorVisible();
    }
    return true;
}

bool CExtInter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == findText_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter finds; it does not press the window's default button.
            FindText(findText_->text(), key->modifiers() & Qt::ShiftModifier);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            findBar_->hide();
            // The line that had the focus is now hidden, so the focus goes back to the report,
            // where the keyboard can scroll or type again.
            Viewer()->setFocus(Qt::OtherFocusReason);
            // Reporting the key as handled keeps Escape from going on to the dialog, where it
            // would close the whole window.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace qz::app
