// The application object: lives for the whole run, owns the main frame, the open chart documents, the
// exchange buffer, the printer settings and the recent-file list kept in the settings store.
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <memory>

class QPrinter;

namespace qz::app {

class CMainFrame;
class CChildFrame;
class ChartDocument;
class ChartBuffer;

class CQZApp : public QObject {
    Q_OBJECT

  public:
    static constexpr int kRecentFileCount = 16;

    CQZApp();
    ~CQZApp() override;

    // Names the program for the settings store and the window system; call once after the
    // QApplication exists.
    static void SetUpApplication();

    // Start-up: the main frame, then a new chart or the chart files named in `files`. A file that
    // cannot be opened is reported and the others open all the same; when none opens, a new chart
    // does. Returns false only when the program cannot start.
    bool InitInstance(const QStringList& files);

    CMainFrame* MainFrame() const { return mainFrame_.get(); }
    ChartBuffer& Buffer() { return *buffer_; }
    QPrinter& Printer();

    const QList<ChartDocument*>& Documents() const { return documents_; }

    // File commands. A new chart at the home place, computed, in a new maximized window; its chart
    // number is NextChartNumber().
    ChartDocument* OnFileNew();
    // One more than the highest chart number of the open charts and of the recently used files (1
    // when there are none), at most the highest number a chart takes.
    int NextChartNumber() const;
    // Opens a chart file in a new window (or activates the window that already shows it). A file that
    // cannot be read is reported to the user and opens nothing; it leaves the recent-file list.
    ChartDocument* OpenDocumentFile(const QString& path);
    // Saves to the document's file, asking for a name when it has none. False when not saved.
    bool SaveDocument(ChartDocument& document);
    // Saves under `path`; an empty path asks for one. False when not saved (a failure is reported).
    bool SaveDocumentAs(ChartDocument& document, const QString& path = {});
    // The "save changes?" question for a modified chart: Yes saves, No discards, Cancel keeps it open.
    // True when the document may close.
    bool SaveModified(ChartDocument& document);
    // Closes every window of a document after the question; false when the user cancelled.
    bool CloseDocument(ChartDocument& document);
    // Closes all documents (Exit); false when the user cancelled one of the questions.
    bool CloseAllDocuments();

    // A second window on the same document.
    CChildFrame* OpenNewWindow(ChartDocument& document);

    // The recent-file list, most recent first, as stored in the settings store, with the chart number
    // each file held when it was last opened or saved (0 when not known).
    QStringList RecentFiles() const;
    QList<int> RecentChartNumbers() const;
    // Puts path first; chartNumber -1 keeps the number the list knows for it.
    void AddToRecentFileList(const QString& path, int chartNumber = -1);
    void RemoveFromRecentFileList(const QString& path);

    // Shows a failure to the user.
    void ReportError(const QString& message);

  signals:
    void recentFilesChanged();
    void documentsChanged();

  private:
    ChartDocument* AddDocument(std::unique_ptr<ChartDocument> document);
    CChildFrame* CreateFrame(ChartDocument& document);
    void UpdateTitles(ChartDocument& document);
    void SaveRecentFiles(const QStringList& files, const QList<int>& numbers);

    std::unique_ptr<ChartBuffer> buffer_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<CMainFrame> mainFrame_;
    QList<ChartDocument*> documents_;
    int untitledCount_ = 0;
};

}  // namespace qz::app
