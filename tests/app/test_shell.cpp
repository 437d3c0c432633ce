// The desktop shell: start-up, the page keys, files and the "save changes?" question, the recent-file
// list across runs, the exchange buffer commands, report routing, export, zoom and the manual
// (printing: test_printing.cpp).
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <cmath>
#include <ctime>
#include <functional>
#include <memory>

#include "app/chart_buffer.h"
#include "app/chart_document.h"
#include "app/child_frame.h"
#include "app/commands.h"
#include "app/ext_inter.h"
#include "app/help_window.h"
#include "app/main_frame.h"
#include "app/options_dialog.h"
#include "app/printing.h"
#include "app/qz_app.h"
#include "app/qz_view.h"
#include "chart/chartfile.h"
#include "chart/cp1251.h"
#include "chart/places.h"
#include "reports/basic.h"
#include "reports/dasa.h"
#include "reports/html.h"
#include "reports/interpretation.h"
#include "reports/readings.h"
#include "reports/socionics.h"

using namespace qz;
using namespace qz::app;

namespace {

// While it lives, answers every modal message box with `button`, keeping the first one's text.
class MessageBoxAnswer {
  public:
    // The modal box runs its own nested event loop inside the call under test, so nothing after
    // that call runs until the box closes. The timer keeps firing in that loop and finds the box
    // there. The object therefore has to be created before the call that may open a box, and its
    // scope has to cover that call.
    explicit MessageBoxAnswer(QMessageBox::StandardButton button) {
        QObject::connect(&timer_, &QTimer::timeout, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // With no modal widget, or one that is not a message box, the tick does nothing and
            // polling goes on. A report window or file dialog is thus left for its own watcher.
            if (box == nullptr) return;
            // The counter rises once for each box clicked, while the text stays that of box number
            // one. Two questions in a row give Count() == 2 with the text of the first.
            if (count_++ == 0) text_ = box->text();
            // The box must offer `button`: QMessageBox::button returns null for one that it does
            // not have. The click ends the box's nested loop, and the blocked caller receives this
            // button as its answer.
            box->button(button)->click();
        });
        timer_.start(10);
    }
    bool Seen() const { return count_ > 0; }
    int Count() const { return count_; }
    QString Text() const { return text_; }

  private:
    // The connection lives as long as this timer. Destroying the watcher ends the polling, so the
    // lambda cannot run with a dangling `this`.
    QTimer timer_;
    int count_ = 0;
    QString text_;
};

// Closes the next report window with OK, keeping the text it was given.
class ReportCatcher {
  public:
    // Works by polling as MessageBoxAnswer does, but serves one window. It has to exist before the
    // command is triggered, since the trigger does not return until the window is accepted.
    ReportCatcher() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* window = qobject_cast<CExtInter*>(QApplication::activeModalWidget());
            if (window == nullptr) return;
            // Text and kind are read while the window is still open; the string kept here outlives
            // it.
            text_ = window->Text();
            html_ = window->ReportKind() == CExtInter::Kind::Html;
            seen_ = true;
            // Stopping before accept() limits the catcher to a single window: a second report
            // opened later would stay open instead of overwriting the text.
            timer_.stop();
            window->accept();
        });
        timer_.start(10);
    }
    bool Seen() const { return seen_; }
    const std::string& Text() const { return text_; }
    bool Html() const { return html_; }

  private:
    QTimer timer_;
    bool seen_ = false;
    bool html_ = false;
    std::string text_;
};

// A test body does not run inside an event loop of its own, and processEvents() alone leaves
// objects given to deleteLater() alive there. Sending the DeferredDelete events explicitly, with a
// null receiver for all objects, destroys them now. The second call then delivers whatever those
// deletions posted.
void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Gives an empty array when the file cannot be opened, so a missing file and an empty one look
// alike here. Tests that care about the difference ask QFile::exists. Qt resource paths beginning
// with ":/" work too.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Copies the bytes, so the result stays valid after the vector has gone. QCOMPARE can then set it
// directly against what ReadAll returns.
QByteArray ToBytes(const std::vector<std::uint8_t>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

using ReportBuilder = std::function<std::string(const chart::CQZDoc&)>;

}  // namespace

// The report rows pass this std::function through QTest::addColumn and QFETCH, which rely on Qt's
// meta-type system. The macro specialises a Qt template, so it stands outside the namespaces and
// ahead of the class that uses the type.
Q_DECLARE_METATYPE(ReportBuilder)

class ShellTest : public QObject {
    Q_OBJECT

  private:
    // Holds the settings files of the whole run. initTestCase() points QSettings here, and init()
    // empties them between tests.
    QTemporaryDir settingsDir_;
    // One folder for all the tests, so files stay behind from test to test. A test that depends on
    // a file being absent removes it first, and WriteChart writes its fixture anew under the given
    // name.
    QTemporaryDir files_;
    // The running program, at most one at a time between tests. Destroying it and making another
    // stands for a restart.
    std::unique_ptr<CQZApp> app_;

    // A computed chart named Ann saved to `name` in the temporary folder.
    QString WriteChart(const QString& name, const std::string& person = "Ann") {
        chart::CQZDoc doc;
        doc.NewDocumentAt(1700000000);
        doc.m_strName = person;
        doc.m_strSecondName = "Smith";
        const QString path = files_.filePath(name);
        const chart::FileResult r = chart::SaveChartFile(path.toStdString(), doc);
        // QVERIFY contains a plain `return;` and does not compile in a function that returns a
        // value. Ending the run is the way a helper like this reports that its fixture is
        // unusable.
        if (!r) qFatal("cannot write the fixture %s", r.message.c_str());
        return path;
    }

    // Builds the program, opens `files` and waits for its window. Call Stop() first if a program
    // is already running: the assignment constructs the new object before it destroys the old one,
    // and both would exist for a moment.
    CQZApp& Start(const QStringList& files = {}) {
        app_ = std::make_unique<CQZApp>();
        if (!app_->InitInstance(files)) qFatal("start-up failed");
        ShowActive();
        return *app_;
    }

    // Qt matches keyboard shortcuts against the active window, so the key tests depend on the
    // frame being active and not just visible. A failure here marks the test as failed but returns
    // only from this helper; the calling test goes on.
    void ShowActive() {
        CMainFrame* frame = app_->MainFrame();
        frame->show();
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
    }

    // The deletions are flushed after the program has gone, so windows waiting for deleteLater()
    // do not linger into the next start. With no program running the reset does nothing, which
    // lets cleanup() call this after a test that has already stopped it.
    void Stop() {
        app_.reset();
        FlushDeletes();
    }

    // Needs a running program: app_ is dereferenced without a check, so this is not to be used
    // between Stop() and the next start.
    CMainFrame& Frame() { return *app_->MainFrame(); }
    // A closed window can remain in the list until its deferred deletion is carried out. Flushing
    // first makes the count reflect the windows that are really left.
    int WindowCount() {
        FlushDeletes();
        return static_cast<int>(Frame().MdiArea()->subWindowList().size());
    }

  private slots:
    void initTestCase() {
        QVERIFY(settingsDir_.isValid());
        QVERIFY(files_.isValid());
        // The application is set up before anything touches QSettings, whose default constructor,
        // used in init(), takes its names and format from the application. Both formats are then
        // redirected to the temporary folder, so the choice of default format does not matter.
        // setPath does not affect QSettings objects that already exist.
        CQZApp::SetUpApplication();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
    }

    // Runs before each test, so recent files, window state, zoom and home place from one test do
    // not reach the next. A restart inside a test does not pass through here, and that is what the
    // "survives a restart" tests build on.
    void init() { QSettings().clear(); }
    // QTest calls this after a failed test as well, so a test that returned early still leaves no
    // program behind.
    void cleanup() { Stop(); }

    void startsWithOneNewChartMaximizedOnTheCirclePage() {
        Start();
        QCOMPARE(app_->Documents().size(), 1);
        QCOMPARE(WindowCount(), 1);
        auto* child = Frame().ActiveFrame();
        QVERIFY(child != nullptr);
        QVERIFY(child->isMaximized());
        QCOMPARE(child->View()->m_nDisplayMode, 0);
        // "[*]" is Qt's placeholder for the modified mark. windowTitle() returns the raw text, so
        // the placeholder is part of the expected string whether or not the chart is modified.
        QCOMPARE(child->windowTitle(), QStringLiteral("QZ1[*]"));
        QCOMPARE(child->Document().Record().m_strName, std::string("Current"));
        QVERIFY(Frame().windowTitle().startsWith(QStringLiteral(" Kelpha 7.0 :: VO Ruzuza Virara")));
        QVERIFY(Frame().windowTitle().contains(QStringLiteral("QZ1")));
        // With a chart open the document menus are shown, in their order.
        QStringList titles;
        for (QAction* a : Frame().menuBar()->actions()) titles << a->text();
        // One comparison covers the number of menus, their order and their mnemonics. The bare set
        // shown without charts is checked in the next test.
        QCOMPARE(titles, QStringList({"&Data", "&Edit", "&Chart", "&Time", "&Interpretations", "&Options",
                                      "&Window", "&Help"}));
        // The computation's summary reached the message pane.
        QVERIFY(Frame().StatusMessage().contains(QStringLiteral("CHART No. 1")));
    }

    void withoutChartsTheBareMenusShow() {
        Start();
        QVERIFY(app_->CloseAllDocuments());
        QCOMPARE(WindowCount(), 0);
        QStringList titles;
        for (QAction* a : Frame().menuBar()->actions()) titles << a->text();
        QCOMPARE(titles, QStringList({"&File", "&View", "&Help"}));
        QVERIFY(!Frame().Action(kIdEditChart)->isEnabled());
        QVERIFY(!Frame().Action(kIdVargas)->isEnabled());
        // The same action carries another text in each menu set: "&New" here, "&New Chart" once a
        // chart is open. The part after the tab is what Qt shows in the shortcut column.
        QCOMPARE(Frame().Action(kIdFileNew)->text(), QStringLiteral("&New\tCtrl+N"));
        Frame().Action(kIdFileNew)->trigger();
        QCOMPARE(WindowCount(), 1);
        QCOMPARE(Frame().Action(kIdFileNew)->text(), QStringLiteral("&New Chart\tCtrl+N"));
        // The number in the title goes on counting during a run: QZ1 has been closed, yet its
        // title is not given out again.
        QCOMPARE(Frame().ActiveFrame()->windowTitle(), QStringLiteral("QZ2[*]"));
    }

    void opensTheChartFileNamedOnTheCommandLine() {
        const QString path = WriteChart(QStringLiteral("ann.ast"));
        Start({path});
        QCOMPARE(WindowCount(), 1);
        ChartDocument* doc = Frame().ActiveDocument();
        QCOMPARE(doc->Record().m_strName, std::string("Ann"));
        QCOMPARE(doc->Title(), QStringLiteral("ann.ast"));
        QVERIFY(!doc->IsModified());
        QVERIFY(Frame().ActiveFrame()->isMaximized());
        // Opening it again shows the window it already has.
        QCOMPARE(app_->OpenDocumentFile(path), doc);
        QCOMPARE(WindowCount(), 1);
    }

    void aDamagedExtensionOpensTheChartAndSaysSo() {
        // A chart saved with a western place east of Greenwich, its extension block then cut short.
        chart::CQZDoc doc;
        doc.NewDocumentAt(1700000000);
        doc.m_strName = "Madrid";
        doc.m_natalPlace = {-1, 40, 25, 3, 42, 1, 0, 0.0f};
        // The zone of 1.0 set here depends on the extension block. The damaged copy is read back
        // as -1.0 at the end of the test, which shows what the lost block costs.
        doc.SetZoneEast(doc.m_natalPlace, 1.0);
        std::vector<std::uint8_t> bytes = chart::StoreChart(doc);
        // Dropping one byte is enough to make the block incomplete while the chart's main data
        // before it stays whole.
        bytes.pop_back();
        const QString path = files_.filePath(QStringLiteral("madrid.ast"));
        {
            // The inner scope closes the file and so flushes it before the program reads it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ToBytes(bytes));
        }
        Start();
        ChartDocument* opened = nullptr;
        {
            MessageBoxAnswer answer(QMessageBox::Ok);
            opened = app_->OpenDocumentFile(path);
            QVERIFY(answer.Seen());
            QVERIFY2(answer.Text().contains(QStringLiteral("madrid.ast")), qPrintable(answer.Text()));
            QVERIFY2(answer.Text().contains(QStringLiteral("is damaged")), qPrintable(answer.Text()));
        }
        // Damage in the extension is a warning and not a failure: a document is returned, becomes
        // the active one and counts as unmodified. Compare the next test, where a file that ends
        // too early yields null.
        QVERIFY(opened != nullptr);
        QCOMPARE(Frame().ActiveDocument(), opened);
        QCOMPARE(opened->Record().m_strName, std::string("Madrid"));
        QVERIFY(!opened->IsModified());
        QVERIFY2(Frame().StatusMessage().contains(QStringLiteral("extension block")),
                 qPrintable(Frame().StatusMessage()));
        // Without the block the zone is read as a western place's always was.
        QCOMPARE(opened->Record().m_natal.dZone, -1.0);
    }

    void aFileThatFailsToLoadOpensNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing") << QByteArray() << false;
        // The same empty bytes as the row above; the `exists` flag is what separates a file of
        // zero length from no file at all.
        QTest::newRow("empty") << QByteArray() << true;
        // Ten bytes: 03, the three letters of Ann, 05, the five letters of Smith, and then the
        // file stops. The literal is split after "\x03" because A is a hexadecimal digit, and
        // "\x03Ann" would take it into the escape.
        QTest::newRow("ends early") << QByteArray(
                                           "\x03"
                                           "Ann\x05Smith",
                                           10)
                                    << true;
    }
    void aFileThatFailsToLoadOpensNothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        const QString bad = files_.filePath(QStringLiteral("broken.ast"));
        // All rows use one file name, so what an earlier row wrote has to go, or "missing" would
        // find a file.
        QFile::remove(bad);
        if (exists) {
            QFile f(bad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        const QString good = WriteChart(QStringLiteral("good.ast"));
        const QString other = WriteChart(QStringLiteral("other.ast"), "Bob");
        // At start-up the bad file is reported and the others open all the same.
        app_ = std::make_unique<CQZApp>();
        {
            MessageBoxAnswer answer(QMessageBox::Ok);
            // The bad file stands between two good ones, which shows that loading goes on after a
            // failure. The call still returns true, and one box is shown for the one bad file.
            QVERIFY(app_->InitInstance({good, bad, other}));
            QCOMPARE(answer.Count(), 1);
            QVERIFY2(answer.Text().contains(QStringLiteral("broken.ast")), qPrintable(answer.Text()));
        }
        QCOMPARE(app_->Documents().size(), 2);
        QCOMPARE(WindowCount(), 2);
        // The documents are listed in the order they were opened, with the failed file leaving no
        // gap: Ann, then Bob.
        QCOMPARE(app_->Documents().first()->Record().m_strName, std::string("Ann"));
        QCOMPARE(app_->Documents().last()->Record().m_strName, std::string("Bob"));
        // The list holds absolute paths, so the comparison uses the same form; a plain file name
        // would be absent whatever the program did.
        QVERIFY(!app_->RecentFiles().contains(QFileInfo(bad).absoluteFilePath()));
        // While running, the open charts stay and no window is added.
        {
            MessageBoxAnswer answer(QMessageBox::Ok);
            QVERIFY(app_->OpenDocumentFile(bad) == nullptr);
            QVERIFY(answer.Seen());
        }
        QCOMPARE(app_->Documents().size(), 2);
        QCOMPARE(WindowCount(), 2);
        // The old program must be gone before the next one is constructed below. Its settings
        // remain, as init() does not run again within a test.
        Stop();
        // With nothing to open the program starts with a new chart.
        app_ = std::make_unique<CQZApp>();
        {
            MessageBoxAnswer answer(QMessageBox::Ok);
            QVERIFY(app_->InitInstance({bad}));
            QVERIFY(answer.Seen());
        }
        QCOMPARE(app_->Documents().size(), 1);
        QCOMPARE(app_->Documents().first()->Record().m_strName, std::string("Current"));
        QCOMPARE(WindowCount(), 1);
    }

    void pageKeys_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QList<int>>("modes");
        // modes[i] is the page expected after keys[i], so both lists have the same length. From
        // the circle, 0, F5 leads through the even pages 2, 4, 6, 8 and back to 2; from the
        // square, 1, it leads through 3, 5, 7, 9 and back to 3.
        const int f3 = Qt::Key_F3, f4 = Qt::Key_F4, f5 = Qt::Key_F5;
        QTest::newRow("wheel varga pages from the circle")
            << QList<int>{f5, f5, f5, f5, f5} << QList<int>{2, 4, 6, 8, 2};
        QTest::newRow("square varga pages from the square")
            << QList<int>{f4, f5, f5, f5, f5, f5} << QList<int>{1, 3, 5, 7, 9, 3};
        // From 0, F5 twice gives 2 and 4. F4 then goes to the square page 1 whatever varga page
        // was shown, and F5 goes on from there to 3, not to the square counterpart of 4.
        QTest::newRow("F4 then F5 from a wheel page") << QList<int>{f5, f5, f4, f5} << QList<int>{2, 4, 1, 3};
        QTest::newRow("F3 back to the circle") << QList<int>{f4, f5, f3, f5} << QList<int>{1, 3, 0, 2};
    }
    void pageKeys() {
        QFETCH(QList<int>, keys);
        QFETCH(QList<int>, modes);
        Start();
        CQZView* view = Frame().ActiveView();
        for (qsizetype i = 0; i < keys.size(); ++i) {
            QTest::keyClick(view, static_cast<Qt::Key>(keys[i]));
            // Compared after every key and not just at the end, so a wrong step cannot be hidden
            // by a later one that lands on the right page.
            QCOMPARE(view->m_nDisplayMode, modes[i]);
        }
    }

    void saveAsWritesTheChartFile() {
        Start();
        ChartDocument* doc = Frame().ActiveDocument();
        // The command changes the chart and marks it as modified, which gives the save below a
        // flag to clear.
        doc->OnCurrentTransit();
        QVERIFY(doc->IsModified());
        QVERIFY(Frame().ActiveFrame()->isWindowModified());
        const QString path = files_.filePath(QStringLiteral("saved.ast"));
        QVERIFY(app_->SaveDocumentAs(*doc, path));
        QVERIFY(!doc->IsModified());
        QCOMPARE(doc->Title(), QStringLiteral("saved.ast"));
        QCOMPARE(Frame().ActiveFrame()->windowTitle(), QStringLiteral("saved.ast[*]"));
        // The file must be byte for byte what StoreChart makes of the record in memory, so the
        // record itself has to be unchanged by the save.
        QCOMPARE(ReadAll(path), ToBytes(chart::StoreChart(doc->Record())));
        QCOMPARE(app_->RecentFiles().value(0), QFileInfo(path).absoluteFilePath());
    }

    void saveToAnUnwritablePlaceIsReported() {
        Start();
        ChartDocument* doc = Frame().ActiveDocument();
        doc->SetModified(true);
        MessageBoxAnswer answer(QMessageBox::Ok);
        // The folder does not exist, so the file cannot be created.
        QVERIFY(!app_->SaveDocumentAs(*doc, files_.filePath(QStringLiteral("no/such/folder/x.ast"))));
        QVERIFY(answer.Seen());
        // After a failed save the chart keeps its modified flag and its old title. Losing the flag
        // would let the window close without the question while the changes exist nowhere on disk.
        QVERIFY(doc->IsModified());
        QCOMPARE(doc->Title(), QStringLiteral("QZ1"));
    }

    void closeQuestion_data() {
        QTest::addColumn<bool>("modify");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        // No question is expected here, yet the watcher is armed with Cancel. If one appeared,
        // Cancel would keep the window open, and both `asked` and `closed` would come out wrong.
        QTest::newRow("unmodified: no question")
            << false << int(QMessageBox::Cancel) << false << true << false;
        QTest::newRow("yes saves and closes") << true << int(QMessageBox::Yes) << true << true << true;
        QTest::newRow("no discards and closes") << true << int(QMessageBox::No) << true << true << false;
        QTest::newRow("cancel keeps it open") << true << int(QMessageBox::Cancel) << true << false << false;
    }
    void closeQuestion() {
        QFETCH(bool, modify);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        const QString path = WriteChart(QStringLiteral("close.ast"));
        const QByteArray before = ReadAll(path);
        Start({path});
        ChartDocument* doc = Frame().ActiveDocument();
        if (modify) {
            // Writing to the record directly notifies nobody, so the modified flag has to be set
            // by hand afterwards.
            doc->Record().m_strName = "Changed";
            doc->SetModified(true);
        }
        {
            MessageBoxAnswer watcher(static_cast<QMessageBox::StandardButton>(answer));
            Frame().Action(kIdFileClose)->trigger();
            QCOMPARE(watcher.Seen(), asked);
            if (asked) QCOMPARE(watcher.Text(), QStringLiteral("Save changes to close.ast?"));
        }
        QCOMPARE(WindowCount(), closed ? 0 : 1);
        const QByteArray after = ReadAll(path);
        // Checks both directions: Yes must change the file, while No, Cancel and the case without
        // a question must leave its bytes exactly as they were.
        QCOMPARE(after != before, saved);
        if (saved) {
            chart::CQZDoc reread;
            // A change in the bytes alone does not prove a good save, so the file is read back and
            // the new name looked for.
            QVERIFY(chart::LoadChartFile(path.toStdString(), reread));
            QCOMPARE(reread.m_strName, std::string("Changed"));
        }
    }

    void exitAsksForEveryModifiedChart() {
        Start();
        app_->OnFileNew();
        // Two charts are open, the one from start-up and the one just added, and both must lead to
        // a question on exit.
        for (ChartDocument* doc : app_->Documents()) doc->SetModified(true);
        {
            // The first question cancelled: nothing closes.
            MessageBoxAnswer cancel(QMessageBox::Cancel);
            // close() returns false when the window refuses the close event, as it does after
            // Cancel. Both charts must then still be there, which the window count below confirms.
            QVERIFY(!Frame().close());
            QVERIFY(cancel.Seen());
        }
        QCOMPARE(WindowCount(), 2);
        {
            MessageBoxAnswer no(QMessageBox::No);
            Frame().Action(kIdExit)->trigger();
            // One question for each of the two modified charts, both answered by the same watcher.
            QCOMPARE(no.Count(), 2);
        }
        QCOMPARE(WindowCount(), 0);
        QVERIFY(!Frame().isVisible());
    }

    void secondWindowOnTheSameChart() {
        Start();
        ChartDocument* doc = Frame().ActiveDocument();
        Frame().Action(kIdNewWindow)->trigger();
        QCOMPARE(WindowCount(), 2);
        QCOMPARE(app_->Documents().size(), 1);
        QCOMPARE(doc->Views().size(), 2);
        QStringList titles;
        for (QMdiSubWindow* w : Frame().MdiArea()->subWindowList()) titles << w->windowTitle();
        titles.sort();
        // The titles are sorted so that the check does not depend on the order of subWindowList().
        // The ":1" and ":2" appear while a chart has more than one window; the last check of this
        // test sees the plain title again.
        QCOMPARE(titles, QStringList({"QZ1:1[*]", "QZ1:2[*]"}));
        // The Window menu lists both windows.
        QMenu* windowMenu = nullptr;
        for (QAction* a : Frame().menuBar()->actions()) {
            if (a->text() == QStringLiteral("&Window")) windowMenu = a->menu();
        }
        QVERIFY(windowMenu != nullptr);
        // The signal is sent by hand to have the menu refresh its window entries as it would on
        // opening, without showing a popup that would grab the input.
        emit windowMenu->aboutToShow();
        QStringList entries;
        for (QAction* a : windowMenu->actions()) {
            // In this menu the window entries are the checkable ones, which tells them apart from
            // commands such as the one for a new window.
            if (a->isCheckable()) entries << a->text();
        }
        QCOMPARE(entries, QStringList({"&1 QZ1:1", "&2 QZ1:2"}));
        // A new window starts on the circle page whatever the other shows.
        CQZView* second = Frame().ActiveView();
        QCOMPARE(second->m_nDisplayMode, 0);
        // Closing one of two windows of a modified chart asks nothing and keeps the chart.
        doc->SetModified(true);
        {
            MessageBoxAnswer watcher(QMessageBox::Cancel);
            Frame().ActiveFrame()->close();
            // Gives the watcher's 10 ms timer several chances to notice a box that opens late, so
            // that "not seen" means something.
            QTest::qWait(50);
            QVERIFY(!watcher.Seen());
        }
        QCOMPARE(WindowCount(), 1);
        QCOMPARE(doc->Views().size(), 1);
        QCOMPARE(Frame().MdiArea()->subWindowList().first()->windowTitle(), QStringLiteral("QZ1[*]"));
    }

    void recentFilesSurviveARestart() {
        const QString a = WriteChart(QStringLiteral("a.ast"));
        const QString b = WriteChart(QStringLiteral("b.ast"));
        Start({a});
        app_->OpenDocumentFile(b);
        Stop();
        // The second program knows the two files only through the saved settings. b.ast was opened
        // last, so it must come first.
        Start();
        const QStringList expected = {QFileInfo(b).absoluteFilePath(), QFileInfo(a).absoluteFilePath()};
        QCOMPARE(app_->RecentFiles(), expected);
        // The menu lists them, most recent first, and an entry opens its file.
        QStringList entries;
        QAction* first = nullptr;
        for (QAction* menu : Frame().menuBar()->actions()) {
            for (QAction* item : menu->menu()->actions()) {
                // The recent entries are not a menu of their own, so they are picked out of all
                // the menus by a leading mnemonic and the chart suffix. Every top-level action
                // must have a menu, as menu() is dereferenced.
                if (item->text().startsWith(QLatin1Char('&')) &&
                    item->text().contains(QStringLiteral(".ast"))) {
                    entries << item->text();
                    if (first == nullptr) first = item;
                }
            }
        }
        QCOMPARE(entries, QStringList({"&1 b.ast", "&2 a.ast"}));
        first->trigger();
        QCOMPARE(Frame().ActiveDocument()->Title(), QStringLiteral("b.ast"));
    }

    void recentFileEntriesHaveMnemonicsForTheFirstTen() {
        Start();
        // None of these files is created: adding a name to the list does not require the file to
        // exist. Together with the one added below they make 13 entries, fewer than the list can
        // hold.
        for (int i = 0; i < 12; ++i)
            app_->AddToRecentFileList(files_.filePath(QStringLiteral("f%1.ast").arg(i)));
        // In a Qt menu a single & marks the mnemonic, so one in a file name must be doubled to
        // show as itself: a&b.ast becomes a&&b.ast.
        app_->AddToRecentFileList(files_.filePath(QStringLiteral("a&b.ast")));
        QStringList entries;
        for (QAction* menu : Frame().menuBar()->actions()) {
            for (QAction* item : menu->menu()->actions())
                if (item->text().endsWith(QStringLiteral(".ast"))) entries << item->text();
        }
        // Entries 1 to 9 have their digit as mnemonic, the tenth has the 0 of "1&0", and from the
        // eleventh on there is none. That is why the loop above filters by suffix and not by a
        // leading &.
        QCOMPARE(entries, QStringList({"&1 a&&b.ast", "&2 f11.ast", "&3 f10.ast", "&4 f9.ast", "&5 f8.ast",
                                       "&6 f7.ast", "&7 f6.ast", "&8 f5.ast", "&9 f4.ast", "1&0 f3.ast",
                                       "11 f2.ast", "12 f1.ast", "13 f0.ast"}));
    }

    void recentFileListKeepsSixteenAndDropsUnreadableFiles() {
        Start();
        // Eighteen names go in, f0 to f17, the newest on top. With room for sixteen, f0 and f1
        // fall off the end, which leaves f17 first and f2 last.
        for (int i = 0; i < 18; ++i)
            app_->AddToRecentFileList(files_.filePath(QStringLiteral("f%1.ast").arg(i)));
        QStringList files = app_->RecentFiles();
        QCOMPARE(files.size(), CQZApp::kRecentFileCount);
        QCOMPARE(QFileInfo(files.first()).fileName(), QStringLiteral("f17.ast"));
        QCOMPARE(QFileInfo(files.last()).fileName(), QStringLiteral("f2.ast"));
        // Re-adding moves an entry to the top without duplicating it.
        app_->AddToRecentFileList(files_.filePath(QStringLiteral("f5.ast")));
        files = app_->RecentFiles();
        QCOMPARE(files.size(), CQZApp::kRecentFileCount);
        QCOMPARE(QFileInfo(files.first()).fileName(), QStringLiteral("f5.ast"));
        QCOMPARE(files.count(files.first()), 1);
        // None of these files exists: opening one reports it and removes it from the list.
        MessageBoxAnswer answer(QMessageBox::Ok);
        QVERIFY(app_->OpenDocumentFile(files.first()) == nullptr);
        QVERIFY(answer.Seen());
        // `files` is a copy taken before the call, so its first entry still names the file that
        // has just been dropped from the program's own list.
        QVERIFY(!app_->RecentFiles().contains(files.first()));
    }

    void droppedChartFileOpens() {
        const QString path = WriteChart(QStringLiteral("dropped.ast"), "Dropped");
        Start();
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at = Frame().rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // No real drag takes place: the events are built on the stack and delivered synchronously.
        // sendEvent is needed for that, since postEvent would take ownership of them and delete
        // them later.
        QCoreApplication::sendEvent(&Frame(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&Frame(), &drop);
        // The dropped file opens beside the chart from start-up and does not replace it: 1 + 1
        // windows.
        QCOMPARE(WindowCount(), 2);
        QCOMPARE(Frame().ActiveDocument()->Record().m_strName, std::string("Dropped"));
    }

    void bufferCommands() {
        const QString path = WriteChart(QStringLiteral("source.ast"));
        Start({path});
        ChartDocument* source = Frame().ActiveDocument();
        // There is nothing to paste until a chart has been copied, so the command starts out
        // disabled and becomes available after the copy below.
        QVERIFY(!Frame().Action(kIdTransitFromBuffer)->isEnabled());
        Frame().Action(kIdChartToBuffer)->trigger();
        QVERIFY(Frame().StatusMessage().startsWith(QStringLiteral(" Copy to Bufer: ")));
        // Copying only reads the source, so it must not bring up the save question later.
        QVERIFY(!source->IsModified());
        QVERIFY(Frame().Action(kIdTransitFromBuffer)->isEnabled());

        Frame().Action(kIdFileNew)->trigger();
        ChartDocument* target = Frame().ActiveDocument();
        QVERIFY(target != source);
        // A copy by value, taken before the paste, to show afterwards that the target's birth data
        // were left alone.
        const chart::MomentData natalBefore = target->Record().m_natal;
        Frame().Action(kIdTransitFromBuffer)->trigger();
        const chart::CQZDoc& t = target->Record();
        // The first and second names that WriteChart stored, joined by a space, become the
        // transit's name. The source's natal moment becomes the target's transit moment in the
        // same way.
        QCOMPARE(t.m_strTransitName, std::string("Ann Smith"));
        QCOMPARE(t.m_transit.nYear, source->Record().m_natal.nYear);
        QCOMPARE(t.m_transit.nDay, source->Record().m_natal.nDay);
        QCOMPARE(t.m_transit.nHour, source->Record().m_natal.nHour);
        QCOMPARE(t.m_natal.nYear, natalBefore.nYear);
        QCOMPARE(t.m_natal.nMinute, natalBefore.nMinute);
        QCOMPARE(t.m_natal.nSecond, natalBefore.nSecond);
        QVERIFY(target->IsModified());
        QVERIFY(Frame().StatusMessage().startsWith(QStringLiteral(" Transit from Bufer: ")));
    }

    void reportCommandsShowTheirReport_data() {
        using Build = ReportBuilder;
        QTest::addColumn<int>("id");
        QTest::addColumn<Build>("build");
        QTest::addColumn<bool>("html");
        // Each row pairs a command with the function expected to supply its text. The test calls
        // that function itself and compares, so it checks that the command reaches the right
        // report and leaves the wording to other tests.
        QTest::newRow("basic info") << int(kIdBasicInfo) << Build(reports::BasicInfoReport) << false;
        QTest::newRow("dasa") << int(kIdVimsottariDasa) << Build(reports::DasaReport) << false;
        // This reading takes the title style as a second argument while a ReportBuilder passes the
        // chart alone, so a lambda supplies the style.
        QTest::newRow("lagna-moon-sun, upper-case titles")
            << int(kIdLagnaMoonSun) << Build([](const chart::CQZDoc& d) {
                   return reports::LagnaMoonSunReading(d, reports::PlainUpper);
               })
            << false;
        QTest::newRow("homes, upper-case titles") << int(kIdHomes) << Build([](const chart::CQZDoc& d) {
            return reports::HousesReading(d, reports::PlainUpper);
        }) << false;
        QTest::newRow("socionics") << int(kIdSocionics) << Build(reports::SocionicsReport) << false;
        QTest::newRow("astro socionic")
            << int(kIdAstroSocionic) << Build(reports::AstroSocionicReport) << false;
        QTest::newRow("account html, rendered") << int(kIdAccountHtml) << Build(reports::HtmlAccount) << true;
        QTest::newRow("chart html, rendered") << int(kIdChartHtml) << Build(reports::ChartHtmlPage) << true;
    }
    void reportCommandsShowTheirReport() {
        using Build = ReportBuilder;
        QFETCH(int, id);
        QFETCH(Build, build);
        QFETCH(bool, html);
        Start({WriteChart(QStringLiteral("report.ast"))});
        ChartDocument* doc = Frame().ActiveDocument();
        // Has to be in place before trigger(), which blocks until the report window is accepted.
        ReportCatcher catcher;
        Frame().Action(id)->trigger();
        QVERIFY(catcher.Seen());
        QCOMPARE(catcher.Text(), build(doc->Record()));
        QCOMPARE(catcher.Html(), html);
        // Two empty strings would also compare equal, so the text must be shown to have content.
        QVERIFY(!catcher.Text().empty());
        QVERIFY(!doc->IsModified());  // no report changes the chart
    }

    void longStatusMessageWidensItsPane() {
        Start();
        Frame().SetStatusMessage(QStringLiteral("short"));
        const int narrow = Frame().MessagePane()->width();
        const QString text =
            QStringLiteral(" Copy to Bufer: 01.01.2000 12:00:00  43n08 131e54 Zone:10 and more");
        Frame().SetStatusMessage(text);
        // The new width is applied when the pending layout events are handled; measuring before
        // that could still give the old one.
        QApplication::processEvents();
        QVERIFY(Frame().MessagePane()->width() > narrow);
        QVERIFY(Frame().MessagePane()->width() >=
                Frame().MessagePane()->fontMetrics().horizontalAdvance(text));
        QCOMPARE(Frame().MessagePane()->text(), text);
    }

    void zoomKeys() {
        Start();
        CQZView* view = Frame().ActiveView();
        QCOMPARE(view->Zoom(), 1.0);
        // There are 254 units to the inch, so one unit is a tenth of a millimetre. At 96 dpi and
        // zoom 1 that makes about 0.378 pixels.
        QCOMPARE(view->PixelsPerUnit(), view->ScreenDpi() / 254.0);
        QTest::keyClick(view, Qt::Key_Equal, Qt::ControlModifier);
        // One step multiplies or divides by 1.25. From 1.25, two steps down give 1.0 and then 0.8,
        // not 0.75 as steps of a fixed amount would.
        QCOMPARE(view->Zoom(), 1.25);
        QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(view->Zoom(), 0.8);
        QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(view->Zoom(), 1.0);
        // The page's scrollable height follows the zoom.
        view->resize(400, 300);
        view->SetZoom(2.0);
        // The page is 2970 units high, and what does not fit in the viewport is the scroll range.
        // At 96 dpi and zoom 2, 2970 x 192 / 254 = 2245.04 rounds up to 2246; a viewport 280
        // pixels high would leave 1966.
        const int expected =
            static_cast<int>(std::ceil(2970 * view->PixelsPerUnit())) - view->viewport()->height();
        QCOMPARE(view->verticalScrollBar()->maximum(), expected);
    }

    void exportPage_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<bool>("ok");
        QTest::newRow("png") << "page.png" << QByteArray("\x89PNG") << true;
        // The suffix is in capitals on purpose: the format must be recognised whatever the case of
        // the letters.
        QTest::newRow("pdf") << "page.PDF" << QByteArray("%PDF") << true;
        QTest::newRow("svg") << "page.svg" << QByteArray("<?xml") << true;
        QTest::newRow("unknown suffix") << "page.txt" << QByteArray() << false;
    }
    void exportPage() {
        QFETCH(QString, name);
        QFETCH(QByteArray, start);
        QFETCH(bool, ok);
        chart::CQZDoc doc;
        doc.NewDocumentAt(1700000000);
        const QString path = files_.filePath(name);
        // A file left from before could pass for the exported one, or make the rejected suffix
        // look as if it had written something.
        QFile::remove(path);
        const chart::FileResult r = ExportPage(doc, 1, path);
        QCOMPARE(static_cast<bool>(r), ok);
        if (ok) {
            QVERIFY(ReadAll(path).startsWith(start));
        } else {
            // The suffix must be rejected before a file is created, and the message must name the
            // file so that the user can tell what failed.
            QVERIFY(!QFile::exists(path));
            QVERIFY(r.message.find("page.txt") != std::string::npos);
        }
    }

    void toolbarButtonsCarryTipsAndHelpTexts() {
        Start();
        QStringList tips;
        for (QAction* a : Frame().ToolBar()->actions()) {
            if (a->isSeparator()) continue;
            // For an ordinary action the toolbar supplies a button, for an embedded list the combo
            // box itself. The cast tells them apart, and the list's tip is then taken from the
            // widget and not from the action.
            if (QWidget* list = Frame().ToolBar()->widgetForAction(a); qobject_cast<QComboBox*>(list)) {
                // The step and the rate: lists, with their own help texts.
                QVERIFY(!list->whatsThis().isEmpty());
                tips << list->toolTip();
                continue;
            }
            QVERIFY2(!a->whatsThis().isEmpty(), qPrintable(a->text()));
            QVERIFY2(!a->icon().isNull(), qPrintable(a->text()));
            // The picture is found and drawn at the button's size: some of it is opaque, not all.
            const QSize size = Frame().ToolBar()->iconSize();
            const QImage image = a->icon().pixmap(size).toImage();
            QCOMPARE(image.size(), size);
            int opaque = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
            // A missing picture would leave nothing opaque, a filled block would leave everything
            // opaque. At 24 x 24, for example, more than 72 and fewer than 576 pixels must count.
            QVERIFY2(opaque > size.width() * size.height() / 8 && opaque < size.width() * size.height(),
                     qPrintable(a->text()));
            tips << a->toolTip();
        }
        // Compares order and completeness as well as wording. "Step" and "Rate" come from the two
        // lists, the other tips from the buttons.
        QCOMPARE(tips, QStringList({"New",
                                    "Open",
                                    "Save",
                                    "Print",
                                    "Circle",
                                    "Square",
                                    "Vargas",
                                    "Edit Chart",
                                    "Edit Transit",
                                    "Current Transit",
                                    "Step Back",
                                    "Play/Pause",
                                    "Step Forward",
                                    "Now",
                                    "Step",
                                    "Rate",
                                    "Find Event",
                                    "Chart to Bufer",
                                    "Transit from Bufer",
                                    "Help",
                                    "About"}));
        QCOMPARE(Frame().Action(kIdBasicInfo)->shortcuts(),
                 QList<QKeySequence>({QKeySequence(QStringLiteral("Ctrl+B")),
                                      QKeySequence(QStringLiteral("Alt+Backspace"))}));
        QCOMPARE(Frame().Action(kIdBasicInfo)->statusTip(), QStringLiteral("Show the Chart Basic Info"));
    }

    void windowStateSurvivesARestart() {
        Start();
        // The geometry set next belongs to a normal window, so any maximized state has to be left
        // first.
        Frame().showNormal();
        Frame().setGeometry(40, 50, 700, 520);
        QApplication::processEvents();
        // Two zoom steps up from 1.0: 1.25 x 1.25. Any value but the default would show that the
        // zoom is remembered.
        Frame().ActiveView()->SetZoom(1.5625);
        Frame().Action(kIdViewStatusBar)->trigger();
        QVERIFY(Frame().statusBar()->isHidden());
        // The chart is unmodified, so the window closes without a question; with no watcher here,
        // a box would block the test.
        QVERIFY(Frame().close());
        Stop();
        Start();
        // The size is compared and the position is not, as a window manager may place the window
        // elsewhere.
        QCOMPARE(Frame().size(), QSize(700, 520));
        QVERIFY(!Frame().isMaximized());
        QCOMPARE(Frame().ActiveView()->Zoom(), 1.5625);  // the zoom of the next window too
        QVERIFY(Frame().statusBar()->isHidden());
        QVERIFY(!Frame().Action(kIdViewStatusBar)->isChecked());
        // The second round reverses both settings, bar visible and window maximized. Without it, a
        // state that was stored once and then stuck would go unnoticed.
        Frame().Action(kIdViewStatusBar)->trigger();
        Frame().showMaximized();
        QApplication::processEvents();
        QVERIFY(Frame().isMaximized());
        QVERIFY(Frame().close());
        Stop();
        app_ = std::make_unique<CQZApp>();
        QVERIFY(app_->InitInstance({}));
        // A plain show() on purpose: the maximized state must come from what the program restored,
        // not from the test asking for it.
        Frame().show();
        QApplication::processEvents();
        QVERIFY(Frame().isMaximized());
        QVERIFY(!Frame().statusBar()->isHidden());
    }

    void pageChooserListsTheTenPages() {
        Start();
        // The Chart menu names the ten pages with their keys, the one shown checked.
        QMenu* chart = nullptr;
        for (QAction* a : Frame().menuBar()->actions()) {
            if (a->text() == QStringLiteral("&Chart")) chart = a->menu();
        }
        QVERIFY(chart != nullptr);
        QStringList pages;
        for (QAction* a : chart->actions()) {
            if (a->isCheckable()) pages << a->text();
        }
        // The position in this list is the page's mode, 0 to 9. The digit in the Ctrl shortcuts is
        // that same number, which the loop below relies on.
        QCOMPARE(pages, QStringList({"Chart Circle\tF3", "Chart Square\tF4",
                                     "Vargas D-1, D-9, D-2, D-3, D-12, D-30 (Wheels)\tCtrl+2",
                                     "Vargas D-1, D-9, D-2, D-3, D-12, D-30 (Squares)\tCtrl+3",
                                     "Vargas D-7, D-10, D-16, D-60, D-4, D-20 (Wheels)\tCtrl+4",
                                     "Vargas D-7, D-10, D-16, D-60, D-4, D-20 (Squares)\tCtrl+5",
                                     "Vargas D-24, D-27, D-40, D-45, D-5, D-6 (Wheels)\tCtrl+6",
                                     "Vargas D-24, D-27, D-40, D-45, D-5, D-6 (Squares)\tCtrl+7",
                                     "Vargas D-8, D-11, D-81, D-108, D-144, D-150 (Wheels)\tCtrl+8",
                                     "Vargas D-8, D-11, D-81, D-108, D-144, D-150 (Squares)\tCtrl+9"}));
        CQZView* view = Frame().ActiveView();
        QVERIFY(Frame().Action(kIdChartCircle)->isChecked());
        QCOMPARE(Frame().PagePane()->text(), QStringLiteral("Chart Circle"));
        for (int mode = 2; mode <= 9; ++mode) {
            // Qt's codes for the digit keys are consecutive, so Key_0 + 5 is Key_5. After each key
            // the view's mode, the menu's check mark and the page pane must all agree.
            QTest::keyClick(view, static_cast<Qt::Key>(Qt::Key_0 + mode), Qt::ControlModifier);
            QCOMPARE(view->m_nDisplayMode, mode);
            QVERIFY(Frame().Action(PageCommand(mode))->isChecked());
            QCOMPARE(Frame().PagePane()->text(), PageName(mode));
        }
        QCOMPARE(Frame().PagePane()->text(),
                 QStringLiteral("Vargas D-8, D-11, D-81, D-108, D-144, D-150 (Squares)"));
        // Shift+F5 steps back through the varga pages of the page's kind, F5 forward.
        struct Step {
            Qt::KeyboardModifiers modifiers;
            int mode;
        };
        QTest::keyClick(view, Qt::Key_F3);
        // The steps start at the circle, 0. Going back enters at the last wheel page, 8, passes 6,
        // 4 and 2 and wraps to 8 again; the final plain F5 wraps forward from 8 to 2.
        const Step steps[] = {{Qt::ShiftModifier, 8}, {Qt::ShiftModifier, 6}, {Qt::ShiftModifier, 4},
                              {Qt::ShiftModifier, 2}, {Qt::ShiftModifier, 8}, {Qt::NoModifier, 2}};
        for (const Step& step : steps) {
            QTest::keyClick(view, Qt::Key_F5, step.modifiers);
            QCOMPARE(view->m_nDisplayMode, step.mode);
            QCOMPARE(Frame().PagePane()->text(), PageName(step.mode));
        }
        QTest::keyClick(view, Qt::Key_F4);
        // From the square page 1 the same backward step enters at 9, the last square varga page,
        // and then goes to 7. The odd pages form a ring of their own.
        QTest::keyClick(view, Qt::Key_F5, Qt::ShiftModifier);
        QCOMPARE(view->m_nDisplayMode, 9);
        QTest::keyClick(view, Qt::Key_F5, Qt::ShiftModifier);
        QCOMPARE(view->m_nDisplayMode, 7);
        // Each window shows its own page: the pane follows the active one.
        ChartDocument* doc = Frame().ActiveDocument();
        // The new window becomes active and starts on the circle, so the pane must change although
        // the first window still shows page 7. Going back to that window must bring its name back.
        app_->OpenNewWindow(*doc);
        QCOMPARE(Frame().PagePane()->text(), QStringLiteral("Chart Circle"));
        Frame().MdiArea()->activatePreviousSubWindow();
        QCOMPARE(Frame().PagePane()->text(), PageName(7));
    }

    void newChartNumbersFollowTheHighestInUse() {
        Start();
        QCOMPARE(Frame().ActiveDocument()->Record().m_nChartNumber, 1);
        // Stands for a chart numbered by hand. The next new chart must continue from the highest
        // open number, 41 + 1, and not from the count of charts.
        Frame().ActiveDocument()->Record().m_nChartNumber = 41;
        Frame().Action(kIdFileNew)->trigger();
        QCOMPARE(Frame().ActiveDocument()->Record().m_nChartNumber, 42);
        QVERIFY(Frame().StatusMessage().contains(QStringLiteral("CHART No. 42")));
        // A recently used file counts after its window has gone.
        chart::CQZDoc numbered;
        numbered.NewDocumentAt(1700000000);
        numbered.m_nChartNumber = 700;
        const QString path = files_.filePath(QStringLiteral("numbered.ast"));
        QVERIFY(chart::SaveChartFile(path.toStdString(), numbered));
        ChartDocument* opened = app_->OpenDocumentFile(path);
        QVERIFY(opened != nullptr);
        QVERIFY(app_->CloseDocument(*opened));
        FlushDeletes();
        // The number is remembered together with the recent file, so it stays known after the
        // document has been closed.
        QCOMPARE(app_->RecentChartNumbers().value(0), 700);
        // The charts still open have 41 and 42; the closed one's 700 is higher and decides.
        QCOMPARE(app_->NextChartNumber(), 701);
        Stop();
        Start();  // the recent files are kept between runs
        QCOMPARE(Frame().ActiveDocument()->Record().m_nChartNumber, 701);
        // Never past the highest number a chart takes.
        Frame().ActiveDocument()->Record().m_nChartNumber = 1000000000;
        // At the limit the number stays the same instead of growing by one, so it may then be
        // given out more than once.
        QCOMPARE(app_->NextChartNumber(), 1000000000);
    }

    void homePlaceMakesNewChartsAndCurrentTransit() {
        chart::HomePlace moscow;
        chart::ApplyPlaceRow(0, moscow.place);
        // The chart's strings are CP1251 bytes while the literal is UTF-8, so the name is
        // converted before it is stored or compared.
        moscow.name = chart::Utf8ToCp1251("Москва");
        // Set before the start because the chart made at start-up already takes its place from
        // this setting.
        SetHomePlaceSetting(moscow);
        Start();
        const chart::CQZDoc& d = Frame().ActiveDocument()->Record();
        QCOMPARE(d.m_strPlace, moscow.name);
        QCOMPARE(d.m_natalPlace.nPlaceIndex, 0);
        QCOMPARE(d.m_natalPlace.fZone, 3.0f);
        QCOMPARE(Frame().Action(kIdHomePlace)->text(), QStringLiteral("&Home Place..."));
        ChartDocument* doc = Frame().ActiveDocument();
        doc->Record().m_transitPlace = {-1, 40, 42, 74, 0, 1, 0, 5.0f};
        Frame().Action(kIdCurrentTransit)->trigger();
        // A different place was put in just above, so finding the home place here shows that the
        // command replaced it.
        QCOMPARE(doc->Record().m_strTransitPlace, moscow.name);
        QCOMPARE(doc->Record().m_transitPlace.nPlaceIndex, 0);
        // The transit is the present instant.
        const double utcMjd = 40587.0 + static_cast<double>(std::time(nullptr)) / 86400.0;
        // dMjd is in local time, so the zone is taken off as a fraction of a day: 3 hours are
        // 0.125. The allowance of five seconds covers the time between the command and this check.
        QVERIFY(std::fabs(doc->Record().m_transit.dMjd - doc->Record().m_transit.dZone / 24.0 - utcMjd) <
                5.0 / 86400);
    }

    void statusPaneFollowsTheActiveChart() {
        // Writes a chart with a given number, so that each chart's status line can be recognised
        // by that number.
        const auto numbered = [this](const QString& name, int number) {
            chart::CQZDoc doc;
            doc.NewDocumentAt(1700000000);
            doc.m_nChartNumber = number;
            const QString path = files_.filePath(name);
            if (!chart::SaveChartFile(path.toStdString(), doc)) qFatal("cannot write the fixture");
            return path;
        };
        Start({numbered(QStringLiteral("ann.ast"), 11), numbered(QStringLiteral("bob.ast"), 22)});
        ChartDocument* ann = app_->Documents().first();
        ChartDocument* bob = app_->Documents().last();
        // The file opened last is the active one. With two windows, previous and next both lead to
        // the other one, and the steps below rely on that.
        QCOMPARE(Frame().ActiveDocument(), bob);
        QVERIFY(Frame().StatusMessage().contains(QStringLiteral("No. 22")));
        Frame().MdiArea()->activatePreviousSubWindow();
        QCOMPARE(Frame().ActiveDocument(), ann);
        QVERIFY2(Frame().StatusMessage().contains(QStringLiteral("No. 11")),
                 qPrintable(Frame().StatusMessage()));
        // A chart's own last message comes back with its window.
        ann->OnCurrentTransit();
        const QString transitLine = Frame().StatusMessage();
        Frame().MdiArea()->activateNextSubWindow();
        QVERIFY(Frame().StatusMessage().contains(QStringLiteral("No. 22")));
        Frame().MdiArea()->activateNextSubWindow();
        QCOMPARE(Frame().StatusMessage(), transitLine);
        // Closing a chart leaves the other's line; closing the last leaves none of theirs.
        ann->SetModified(false);
        // The transit command had modified this chart. The flag is cleared just above, because
        // otherwise the save question would open with nobody to answer it.
        QVERIFY(app_->CloseDocument(*ann));
        FlushDeletes();
        QVERIFY(Frame().StatusMessage().contains(QStringLiteral("No. 22")));
        QVERIFY(app_->CloseAllDocuments());
        FlushDeletes();
        QVERIFY(!Frame().StatusMessage().contains(QStringLiteral("No. 22")));
        QVERIFY(!Frame().StatusMessage().contains(QStringLiteral("CHART No.")));
        QVERIFY(Frame().PagePane()->isHidden());
    }

    void viewCentresScrollsAndFits() {
        Start();
        CQZView* view = Frame().ActiveView();
        view->resize(900, 700);
        QApplication::processEvents();
        // A page smaller than the window stands in its middle.
        view->SetZoom(0.25);
        // Measured after the zoom is set, since scroll bars that appear or vanish change the size
        // of the viewport.
        const QSize vp = view->viewport()->size();
        const QPoint origin = view->PageOrigin();
        const int pageW = static_cast<int>(std::ceil(1980 * view->PixelsPerUnit()));
        const int pageH = static_cast<int>(std::ceil(2970 * view->PixelsPerUnit()));
        // Whole-number division drops half a pixel. At 96 dpi the page is 188 x 281 pixels at this
        // zoom; in a viewport of 900 x 700 its corner would be at 356, 209.
        QCOMPARE(origin, QPoint((vp.width() - pageW) / 2, (vp.height() - pageH) / 2));
        // Fit Page shows all of it, Fit Width its width.
        Frame().Action(kIdFitPage)->trigger();
        QApplication::processEvents();
        QVERIFY(2970 * view->PixelsPerUnit() <= view->viewport()->height());
        // Fitting inside is not enough, as a tiny page would do that too. The page must also come
        // within 40 pixels of the full height.
        QVERIFY(2970 * view->PixelsPerUnit() > view->viewport()->height() - 40);
        QCOMPARE(view->verticalScrollBar()->maximum(), 0);
        QTest::keyClick(view, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
        QApplication::processEvents();
        QVERIFY(1980 * view->PixelsPerUnit() <= view->viewport()->width());
        QVERIFY(1980 * view->PixelsPerUnit() > view->viewport()->width() - 40);
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
        // Home and End reach the page's top and bottom, Ctrl with them its corners.
        view->SetZoom(2.0);
        QScrollBar* v = view->verticalScrollBar();
        QScrollBar* h = view->horizontalScrollBar();
        // Without room to scroll in both directions the checks below would compare 0 with 0 and
        // prove nothing.
        QVERIFY(v->maximum() > 0 && h->maximum() > 0);
        QTest::keyClick(view, Qt::Key_End);
        QCOMPARE(v->value(), v->maximum());
        QTest::keyClick(view, Qt::Key_Home);
        QCOMPARE(v->value(), 0);
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(v->value(), v->maximum());
        QCOMPARE(h->value(), h->maximum());
        QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(v->value(), 0);
        QCOMPARE(h->value(), 0);
    }

    void cascadeLeavesUsableWindows_data() {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QSize>("least");  // the smallest window expected
        // The larger of `least` and half the work area counts. For an area 1280 wide that is
        // max(830, 640) = 830; with a `least` of 0, as in the next row, an area 680 wide asks for
        // 340.
        QTest::newRow("room for the start size") << QSize(1300, 1100) << QSize(830, 655);
        QTest::newRow("a small main window") << QSize(700, 560) << QSize(0, 0);
    }
    void cascadeLeavesUsableWindows() {
        QFETCH(QSize, frame);
        QFETCH(QSize, least);
        Start();
        Frame().showNormal();
        Frame().resize(frame);
        Frame().Action(kIdFileNew)->trigger();
        Frame().Action(kIdFileNew)->trigger();
        QApplication::processEvents();
        Frame().Action(kIdCascade)->trigger();
        QApplication::processEvents();
        const QSize area = Frame().MdiArea()->viewport()->size();
        QList<QPoint> corners;
        for (QMdiSubWindow* w : Frame().MdiArea()->subWindowList()) {
            const QString size = QString("%1x%2 in %3x%4")
                                     .arg(w->width())
                                     .arg(w->height())
                                     .arg(area.width())
                                     .arg(area.height());
            // Cascading has to take the windows out of the maximized state first; a maximized one
            // would cover the others.
            QVERIFY(!w->isMaximized());
            // Never smaller than half the work area, and the start size when there is room for it.
            QVERIFY2(w->width() >= std::max(least.width(), area.width() / 2) &&
                         w->height() >= std::max(least.height(), area.height() / 2),
                     qPrintable(size));
            // QRect::right() is the last pixel inside, left + width - 1, so "less than" still lets
            // a window touch the edge of the area exactly.
            QVERIFY2(w->geometry().right() < area.width() && w->geometry().bottom() < area.height(),
                     qPrintable(size));
            // Two windows at the same spot would hide each other, so each corner must be new.
            QVERIFY(!corners.contains(w->pos()));
            corners << w->pos();
        }
        // The start-up chart and the two new ones. The count also shows that the loop did run over
        // windows.
        QCOMPARE(corners.size(), 3);
    }

    void fileKeysAndTheProposedName() {
        Start();
        QVERIFY(Frame().Action(kIdExit)->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Q"))));
        QCOMPARE(Frame().Action(kIdFileSaveAs)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
        ChartDocument* doc = Frame().ActiveDocument();
        doc->Record().m_strName = chart::Utf8ToCp1251("Анна");
        // A slash separates folders in a path, so the proposed file name must replace it:
        // Smith_Jones.
        doc->Record().m_strSecondName = "Smith/Jones";
        // Ctrl+Shift+S asks for the file, proposing the chart's name.
        QString proposed;
        // The key press below blocks in the file dialog's own event loop. This timer fires in that
        // loop, reads the proposed name and rejects the dialog, so that nothing is saved and the
        // test can go on.
        QTimer::singleShot(0, [&proposed] {
            if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                proposed = QFileInfo(files->selectedFiles().value(0)).fileName();
                files->reject();
            }
        });
        QTest::keyClick(Frame().ActiveView(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(proposed, QString::fromUtf8("Анна Smith_Jones.ast"));
        // The dialog had taken the activation. The frame needs it back, or the Ctrl+Q shortcut
        // below would not be matched.
        ShowActive();
        // Ctrl+Q quits, asking about the modified chart first.
        doc->SetModified(true);
        {
            MessageBoxAnswer answer(QMessageBox::No);
            QTest::keyClick(Frame().ActiveView(), Qt::Key_Q, Qt::ControlModifier);
            QVERIFY(answer.Seen());
        }
        QVERIFY(!Frame().isVisible());
        FlushDeletes();
        QCOMPARE(app_->Documents().size(), 0);
    }

    void manualOpensAndItsLinksResolve() {
        Start();
        QTest::keyClick(Frame().ActiveView(), Qt::Key_F1);
        HelpWindow* help = Frame().Help();
        QVERIFY(help->isVisible());
        Frame().Action(kIdHelpTopics)->trigger();
        // Requires the topics command to go to the index, whatever page F1 opened.
        QCOMPARE(help->Browser()->source(), QUrl(QStringLiteral("qrc:/qz/help/index.html")));
        QVERIFY(help->Browser()->toPlainText().contains(QStringLiteral("QZ")));
        int pages = 0;
        // Takes links made of a bare file name. A colon or a # inside the quotes prevents a match,
        // which leaves out addresses with a scheme and links to a place within a page.
        const QRegularExpression link(QStringLiteral("href=\"([^\"#:]+)\""));
        // Goes through the top level of the folder in the program's resources; without the
        // Subdirectories flag nested folders are not entered. Link targets are looked up in the
        // same folder.
        for (QDirIterator it(QStringLiteral(":/qz/help")); it.hasNext();) {
            const QString page = it.next();
            if (!page.endsWith(QStringLiteral(".html"))) continue;
            ++pages;
            const QString html = QString::fromUtf8(ReadAll(page));
            for (auto m = link.globalMatch(html); m.hasNext();) {
                const QString target = m.next().captured(1);
                QVERIFY2(QFile::exists(QStringLiteral(":/qz/help/") + target),
                         qPrintable(page + " -> " + target));
            }
        }
        // If the manual were absent from the resources, the loop would find no broken link and
        // pass. The minimum rules that out.
        QVERIFY(pages >= 5);
    }
};

// Creates the QApplication before the test object and then runs the private slots in the order
// they are declared. A slot whose name ends in _data supplies the rows for the test of the same
// name.
QTEST_MAIN(ShellTest)
#include "test_shell.moc"
