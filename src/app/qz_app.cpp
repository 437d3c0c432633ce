// The application object: start-up, documents and their windows, saving, the recent-file list.
#include "app/qz_app.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMdiArea>
#include <QMessageBox>
#include <QPrinter>
#include <QSettings>
#include <algorithm>

#include "app/chart_buffer.h"
#include "app/chart_document.h"
#include "app/child_frame.h"
#include "app/main_frame.h"
#include "app/options_dialog.h"
#include "app/printing.h"
#include "app/qz_view.h"
#include "chart/cp1251.h"
#include "chart/fields.h"

namespace qz::app {

namespace {

// Carries a chart document from creation to closing. New and opened charts both pass through
// AddDocument, which takes ownership and connects the signals, and then CreateFrame, which gives
// them a window, so the main frame must exist first. Saves end in SaveDocumentAs, and closing asks
// SaveModified before windows go. The recent-file list has no copy in memory: each call reads it
// from the settings store, where file paths and chart numbers sit in two parallel groups. Those
// numbers also feed NextChartNumber.
const QString kRecentGroup = QStringLiteral("Recent File List");
const QString kRecentNumbersGroup = QStringLiteral("Recent Chart Numbers");
const QString kSaveFolderKey = QStringLiteral("Files/saveFolder");
const QString kChartFilter = QStringLiteral("QZ Files (*.ast)");

// Slots count from 0 in code and from 1 in the store: 0 gives "File1", 15 gives "File16". Both
// recent groups use the same key, which ties a number to its file.
QString RecentKey(int i) {
    return QStringLiteral("File%1").arg(i + 1);
}

// The file name a chart is proposed under: its name and second name, without the characters that
// file systems or shells stumble over.
QString ProposedFileName(const chart::CQZDoc& doc, const QString& fallback) {
    // The record's text is converted to UTF-8 first because fromStdString expects UTF-8.
    QString name = QString::fromStdString(chart::Cp1251ToUtf8(doc.m_strName + " " + doc.m_strSecondName));
    for (QChar& c : name) {
        // Runs before simplified(), so a tab or line break turns into an underscore, not a space.
        // "A/B" with second name "C" ends as "A_B C.ast".
        if (c.isNull() || c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    name = name.simplified();
    while (name.startsWith(QLatin1Char('.'))) name.remove(0, 1);
    // Two empty names leave a single space, which simplified() reduces to nothing, so the fallback
    // is used.
    return (name.isEmpty() ? fallback : name) + QStringLiteral(".ast");
}

}  // namespace

// A QSettings made without arguments finds its store by the organization and application names, so
// this must run before the first one is made. Changing either name leaves the stored list, save
// folder and zoom behind.
void CQZApp::SetUpApplication() {
    QCoreApplication::setOrganizationName(QStringLiteral("QZ"));
    QCoreApplication::setApplicationName(QStringLiteral("QZ"));
    QCoreApplication::setApplicationVersion(QStringLiteral("7.0"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("QZ"));
    QGuiApplication::setDesktopFileName(QStringLiteral("qz"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/qz/icons/qz.svg")));
}

CQZApp::CQZApp() : buffer_(std::make_unique<ChartBuffer>()) {
    ApplyEphemerisFolder();
}

CQZApp::~CQZApp() {
    // Windows go first: their views unregister from documents that still exist.
    mainFrame_.reset();
    // Documents whose last window closed earlier have left the list, so this deletes the remaining
    // ones. qDeleteAll leaves the dead pointers in place, hence the clear().
    qDeleteAll(documents_);
    documents_.clear();
}

// Made at first use and then kept, so settings changed on it last for the run; the chart paper is
// applied just once, at creation.
QPrinter& CQZApp::Printer() {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        UseChartPaper(*printer_);
    }
    return *printer_;
}

bool CQZApp::InitInstance(const QStringList& files) {
    mainFrame_ = std::make_unique<CMainFrame>(*this);
    if (!mainFrame_) return false;
    // A file that cannot be read has been reported by OpenDocumentFile; the others open all the same.
    for (const QString& file : files) OpenDocumentFile(file);
    if (documents_.isEmpty()) OnFileNew();
    return true;
}

// From release() on, the bare pointer in documents_ is the owner's. It is deleted either by the
// lastViewClosed handler below or by the destructor.
ChartDocument* CQZApp::AddDocument(std::unique_ptr<ChartDocument> document) {
    ChartDocument* doc = document.release();
    documents_.append(doc);
    connect(doc, &ChartDocument::titleChanged, this, [this, doc] { UpdateTitles(*doc); });
    connect(doc, &ChartDocument::viewRemoved, this, [this, doc] { UpdateTitles(*doc); });
    connect(doc, &ChartDocument::lastViewClosed, this, [this, doc] {
        // Leaves the list first, so neither the destructor nor a search by path meets a document
        // that is due for deletion.
        documents_.removeAll(doc);
        // The document is the sender of the signal being handled, so its deletion waits for the
        // event loop; deleting it here would destroy it in the middle of its own call.
        doc->deleteLater();
        emit documentsChanged();
    });
    return doc;
}

CChildFrame* CQZApp::CreateFrame(ChartDocument& document) {
    auto* frame = new CChildFrame(*this, document);
    mainFrame_->MdiArea()->addSubWindow(frame);
    UpdateTitles(document);
    frame->showMaximized();
    frame->View()->setFocus();
    emit documentsChanged();
    return frame;
}

void CQZApp::UpdateTitles(ChartDocument& document) {
    // unique_ptr::reset() clears the pointer before it deletes the frame, so signals arriving
    // during that deletion find null here.
    if (!mainFrame_) return;  // the main frame is closing its windows
    for (CQZView* view : document.Views()) {
        if (auto* frame = qobject_cast<CChildFrame*>(view->parentWidget())) frame->UpdateTitle();
    }
    mainFrame_->UpdateFrameState();
}

int CQZApp::NextChartNumber() const {
    long long highest = 0;
    for (const ChartDocument* doc : documents_)
        highest = std::max<long long>(highest, doc->Record().m_nChartNumber);
    for (int number : RecentChartNumbers()) highest = std::max<long long>(highest, number);
    // The sum is made in long long, so adding one to the largest int cannot overflow before the
    // cap applies. Open charts 3 and 7 with a recent 12 give 13; at the cap the same number is
    // given again.
    return static_cast<int>(
        std::min<long long>(highest + 1, static_cast<long long>(chart::kChartNumberRule.hi)));
}

ChartDocument* CQZApp::OnFileNew() {
    // Taken before the new document joins the list, so the document's own initial number does not
    // count.
    const int number = NextChartNumber();
    auto document = std::make_unique<ChartDocument>();
    document->NewDocument(++untitledCount_, number, HomePlaceSetting());
    ChartDocument* doc = AddDocument(std::move(document));
    CreateFrame(*doc);
    return doc;
}

ChartDocument* CQZApp::OpenDocumentFile(const QString& path) {
    const QString full = QFileInfo(path).absoluteFilePath();
    for (ChartDocument* doc : documents_) {
        // Compares absolute paths as text. The check for views guards first() below, which needs a
        // non-empty list. A chart found here is not read again, so its unsaved changes stay.
        if (!doc->FilePath().isEmpty() && doc->FilePath() == full && !doc->Views().isEmpty()) {
            mainFrame_->MdiArea()->setActiveSubWindow(
                qobject_cast<CChildFrame*>(doc->Views().first()->parentWidget()));
            AddToRecentFileList(full, doc->Record().m_nChartNumber);
            return doc;
        }
    }
    auto document = std::make_unique<ChartDocument>();
    // Read before AddDocument: on failure the unique_ptr discards the document, and no list or
    // window has seen it.
    const chart::FileResult result = document->Open(full);
    if (!result) {
        RemoveFromRecentFileList(full);
        ReportError(tr("Cannot open the chart file.\n\n%1").arg(QString::fromStdString(result.message)));
        return nullptr;
    }
    ChartDocument* doc = AddDocument(std::move(document));
    CreateFrame(*doc);
    AddToRecentFileList(full, doc->Record().m_nChartNumber);
    if (!result.warning.empty()) {
        // The chart is open; what was left out of it is said where the chart's summary stood, and once
        // so that it is not missed.
        const QString warning = QString::fromStdString(result.warning);
        doc->SetStatusLine(warning);
        mainFrame_->SetStatusMessage(warning);
        ReportError(tr("The chart was opened, with a warning.\n\n%1").arg(warning));
    }
    return doc;
}

bool CQZApp::SaveDocument(ChartDocument& document) {
    return SaveDocumentAs(document, document.FilePath());
}

bool CQZApp::SaveDocumentAs(ChartDocument& document, const QString& path) {
    QString target = path;
    if (target.isEmpty()) {
        QFileDialog dialog(mainFrame_.get(), tr("Save As"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters({kChartFilter, tr("All Files (*)")});
        dialog.setDefaultSuffix(QStringLiteral("ast"));
        // Reached with an empty path, either from SaveDocument on a chart without a file or from a
        // Save As command.
        if (document.FilePath().isEmpty()) {
            // A chart never saved is proposed under its name, in the folder last saved to.
            const QString folder = QSettings().value(kSaveFolderKey).toString();
            // A remembered folder that no longer exists is passed over, and the dialog starts in
            // its own default.
            if (!folder.isEmpty() && QFileInfo(folder).isDir()) dialog.setDirectory(folder);
            dialog.selectFile(ProposedFileName(document.Record(), document.Title()));
        } else {
            dialog.selectFile(document.FilePath());
        }
        // Cancelling returns false without a message; SaveModified passes that on, so the chart
        // stays open.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
        target = dialog.selectedFiles().first();
    }
    const chart::FileResult result = document.SaveAs(target);
    if (!result) {
        ReportError(tr("The chart was not saved.\n\n%1").arg(QString::fromStdString(result.message)));
        return false;
    }
    // Uses the document's path after the save, and is reached on success alone, so a failed save
    // changes neither the remembered folder nor the recent list.
    QSettings().setValue(kSaveFolderKey, QFileInfo(document.FilePath()).absolutePath());
    AddToRecentFileList(document.FilePath(), document.Record().m_nChartNumber);
    return true;
}

bool CQZApp::SaveModified(ChartDocument& document) {
    if (!document.IsModified()) return true;
    const auto answer = QMessageBox::question(
        mainFrame_.get(), QStringLiteral("QZ"), tr("Save changes to %1?").arg(document.Title()),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Cancel) return false;
    // True means "may close", not "saved": the document is still marked modified here, and
    // CloseDocument clears the mark.
    if (answer == QMessageBox::No) return true;
    return SaveDocument(document);
}

bool CQZApp::CloseDocument(ChartDocument& document) {
    if (!SaveModified(document)) return false;
    // The question has been answered: the windows close without asking again.
    document.SetModified(false);
    // A copy, because closing a window can take its view out of the document's own list during the
    // loop.
    const QList<CQZView*> views = document.Views();
    for (CQZView* view : views) {
        if (auto* frame = qobject_cast<CChildFrame*>(view->parentWidget())) frame->close();
    }
    return true;
}

bool CQZApp::CloseAllDocuments() {
    // Also a copy, since the lastViewClosed handler removes entries from documents_ while this
    // loop runs.
    const QList<ChartDocument*> docs = documents_;
    for (ChartDocument* doc : docs) {
        // The question box runs an event loop in which another document may go. contains()
        // compares the pointer without following it, so one already gone is skipped. Charts closed
        // before a Cancel stay closed.
        if (documents_.contains(doc) && !CloseDocument(*doc)) return false;
    }
    return true;
}

CChildFrame* CQZApp::OpenNewWindow(ChartDocument& document) {
    return CreateFrame(document);
}

QStringList CQZApp::RecentFiles() const {
    QSettings settings;
    settings.beginGroup(kRecentGroup);
    QStringList files;
    for (int i = 0; i < kRecentFileCount; ++i) {
        const QString f = settings.value(RecentKey(i)).toString();
        if (!f.isEmpty()) files.append(f);
    }
    return files;
}

QList<int> CQZApp::RecentChartNumbers() const {
    // Kept beside the list under the same keys; an entry the list has but the numbers lack is 0.
    QSettings settings;
    QList<int> numbers;
    for (int i = 0; i < kRecentFileCount; ++i) {
        // Skips the same empty slots as RecentFiles, so that equal indexes in both lists mean the
        // same file. With File1 and File3 filled, index 1 is File3 in both.
        if (settings.value(kRecentGroup + QLatin1Char('/') + RecentKey(i)).toString().isEmpty()) continue;
        const int n = settings.value(kRecentNumbersGroup + QLatin1Char('/') + RecentKey(i), 0).toInt();
        // A number outside the permitted range counts as unknown, so a damaged entry cannot push
        // up NextChartNumber.
        numbers.append(n >= 0 && n <= chart::kChartNumberRule.hi ? n : 0);
    }
    return numbers;
}

void CQZApp::SaveRecentFiles(const QStringList& files, const QList<int>& numbers) {
    QSettings settings;
    for (int i = 0; i < kRecentFileCount; ++i) {
        const QString key = RecentKey(i);
        if (i < files.size()) {
            settings.setValue(kRecentGroup + QLatin1Char('/') + key, files[i]);
            settings.setValue(kRecentNumbersGroup + QLatin1Char('/') + key, numbers.value(i, 0));
        } else {
            // Clears the slots past the end; otherwise a shortened list would bring its old last
            // entries back at the next reading.
            settings.remove(kRecentGroup + QLatin1Char('/') + key);
            settings.remove(kRecentNumbersGroup + QLatin1Char('/') + key);
        }
    }
    settings.sync();
    emit recentFilesChanged();
}

void CQZApp::AddToRecentFileList(const QString& path, int chartNumber) {
    const QString full = QFileInfo(path).absoluteFilePath();
    QStringList files = RecentFiles();
    QList<int> numbers = RecentChartNumbers();
    const qsizetype known = files.indexOf(full);
    // Must come before the removal below, while the index still points at the old entry. A file at
    // index 2 with number 7, added with -1, moves to the front and keeps 7.
    if (chartNumber < 0) chartNumber = known >= 0 ? numbers.value(known, 0) : 0;
    if (known >= 0) {
        files.removeAt(known);
        numbers.removeAt(known);
    }
    files.prepend(full);
    numbers.prepend(chartNumber);
    // Both lists shrink together; a seventeenth file pushes out the oldest.
    while (files.size() > kRecentFileCount) {
        files.removeLast();
        numbers.removeLast();
    }
    SaveRecentFiles(files, numbers);
}

void CQZApp::RemoveFromRecentFileList(const QString& path) {
    QStringList files = RecentFiles();
    QList<int> numbers = RecentChartNumbers();
    const qsizetype at = files.indexOf(QFileInfo(path).absoluteFilePath());
    // An unknown path ends here, with no write and no recentFilesChanged signal.
    if (at < 0) return;
    files.removeAt(at);
    numbers.removeAt(at);
    SaveRecentFiles(files, numbers);
}

void CQZApp::ReportError(const QString& message) {
    QMessageBox::warning(mainFrame_.get(), QStringLiteral("QZ"), message);
}

}  // namespace qz::app
