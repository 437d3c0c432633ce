// The desktop shell: start-up, the page keys, files and the "save changes?" question, the recent-file
// list across runs, the exchange buffer commands, report routing, printing geometry, export, zoom and
// the manual.
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPageSize>
#include <QPrinter>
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
#include <functional>
#include <memory>

#include "app/chart_buffer.h"
#include "app/chart_document.h"
#include "app/child_frame.h"
#include "app/commands.h"
#include "app/ext_inter.h"
#include "app/help_window.h"
#include "app/main_frame.h"
#include "app/printing.h"
#include "app/qz_app.h"
#include "app/qz_view.h"
#include "chart/chartfile.h"
#include "reports/basic.h"
#include "reports/dasa.h"
#include "reports/interpretation.h"
#include "reports/readings.h"
#include "reports/socionics.h"

using namespace qz;
using namespace qz::app;

namespace {

// While it lives, answers every modal message box with `button`, keeping the first one's text.
class MessageBoxAnswer {
  public:
    explicit MessageBoxAnswer(QMessageBox::StandardButton button) {
        QObject::connect(&timer_, &QTimer::timeout, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            if (count_++ == 0) text_ = box->text();
            box->button(button)->click();
        });
        timer_.start(10);
    }
    bool Seen() const { return count_ > 0; }
    int Count() const { return count_; }
    QString Text() const { return text_; }

  private:
    QTimer timer_;
    int count_ = 0;
    QString text_;
};

// Closes the next report window with OK, keeping the text it was given.
class ReportCatcher {
  public:
    ReportCatcher() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* window = qobject_cast<CExtInter*>(QApplication::activeModalWidget());
            if (window == nullptr) return;
            text_ = window->Text();
            seen_ = true;
            timer_.stop();
            window->accept();
        });
        timer_.start(10);
    }
    bool Seen() const { return seen_; }
    const std::string& Text() const { return text_; }

  private:
    QTimer timer_;
    bool seen_ = false;
    std::string text_;
};

void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray ToBytes(const std::vector<std::uint8_t>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

using ReportBuilder = std::function<std::string(const chart::CQZDoc&)>;

}  // namespace

Q_DECLARE_METATYPE(ReportBuilder)

class ShellTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir settingsDir_;
    QTemporaryDir files_;
    std::unique_ptr<CQZApp> app_;

    // A computed chart named Ann saved to `name` in the temporary folder.
    QString WriteChart(const QString& name, const std::string& person = "Ann") {
        chart::CQZDoc doc;
        doc.NewDocumentAt(1700000000);
        doc.m_strName = person;
        doc.m_strSecondName = "Smith";
        const QString path = files_.filePath(name);
        const chart::FileResult r = chart::SaveChartFile(path.toStdString(), doc);
        if (!r) qFatal("cannot write the fixture %s", r.message.c_str());
        return path;
    }

    CQZApp& Start(const QStringList& files = {}) {
        app_ = std::make_unique<CQZApp>();
        if (!app_->InitInstance(files)) qFatal("start-up failed");
        ShowActive();
        return *app_;
    }

    void ShowActive() {
        CMainFrame* frame = app_->MainFrame();
        frame->show();
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
    }

    void Stop() {
        app_.reset();
        FlushDeletes();
    }

    CMainFrame& Frame() { return *app_->MainFrame(); }
    int WindowCount() {
        FlushDeletes();
        return static_cast<int>(Frame().MdiArea()->subWindowList().size());
    }

  private slots:
    void initTestCase() {
        QVERIFY(settingsDir_.isValid());
        QVERIFY(files_.isValid());
        CQZApp::SetUpApplication();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
    }

    void init() { QSettings().clear(); }
    void cleanup() { Stop(); }

    void startsWithOneNewChartMaximizedOnTheCirclePage() {
        Start();
        QCOMPARE(app_->Documents().size(), 1);
        QCOMPARE(WindowCount(), 1);
        auto* child = Frame().ActiveFrame();
        QVERIFY(child != nullptr);
        QVERIFY(child->isMaximized());
        QCOMPARE(child->View()->m_nDisplayMode, 0);
        QCOMPARE(child->windowTitle(), QStringLiteral("QZ1[*]"));
        QCOMPARE(child->Document().Record().m_strName, std::string("Current"));
        QVERIFY(Frame().windowTitle().startsWith(QStringLiteral(" Kelpha 7.0 :: VO Ruzuza Virara")));
        QVERIFY(Frame().windowTitle().contains(QStringLiteral("QZ1")));
        // With a chart open the document menus are shown, in their order.
        QStringList titles;
        for (QAction* a : Frame().menuBar()->actions()) titles << a->text();
        QCOMPARE(titles,
                 QStringList({"&Data", "&Chart", "&Interpretations", "&Options", "&Window", "&Help"}));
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
        QCOMPARE(Frame().Action(kIdFileNew)->text(), QStringLiteral("&New\tCtrl+N"));
        Frame().Action(kIdFileNew)->trigger();
        QCOMPARE(WindowCount(), 1);
        QCOMPARE(Frame().Action(kIdFileNew)->text(), QStringLiteral("&New Chart\tCtrl+N"));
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
        doc.SetZoneEast(doc.m_natalPlace, 1.0);
        std::vector<std::uint8_t> bytes = chart::StoreChart(doc);
        bytes.pop_back();
        const QString path = files_.filePath(QStringLiteral("madrid.ast"));
        {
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
        QTest::addColumn<QString>("kind");  // what stands at the path: nothing, a file or a FIFO
        QTest::newRow("missing") << QByteArray() << "nothing";
        QTest::newRow("empty") << QByteArray() << "file";
        QTest::newRow("ends early") << QByteArray(
                                           "\x03"
                                           "Ann\x05Smith",
                                           10)
                                    << "file";
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        QTest::newRow("a PNG image") << png << "file";
        // Opening it waits for no writer.
        QTest::newRow("a FIFO") << QByteArray() << "fifo";
    }
    void aFileThatFailsToLoadOpensNothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, kind);
        const QString path = files_.filePath(QStringLiteral("broken.ast"));
        QFile::remove(path);
        if (kind == QLatin1String("file")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        } else if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        // At start-up the program does not start.
        app_ = std::make_unique<CQZApp>();
        app_->AddToRecentFileList(path);  // a file that loaded once, and is no chart now
        {
            MessageBoxAnswer answer(QMessageBox::Ok);
            QVERIFY(!app_->InitInstance({path}));
            QVERIFY(answer.Seen());
            QVERIFY2(answer.Text().contains(QStringLiteral("broken.ast")), qPrintable(answer.Text()));
        }
        QCOMPARE(app_->Documents().size(), 0);
        QCOMPARE(WindowCount(), 0);
        QVERIFY(!app_->RecentFiles().contains(QFileInfo(path).absoluteFilePath()));
        app_->AddToRecentFileList(path);
        // While running, the open charts stay and no window is added.
        app_->OnFileNew();
        {
            MessageBoxAnswer answer(QMessageBox::Ok);
            QVERIFY(app_->OpenDocumentFile(path) == nullptr);
            QVERIFY(answer.Seen());
        }
        QCOMPARE(app_->Documents().size(), 1);
        QCOMPARE(WindowCount(), 1);
        QVERIFY(!app_->RecentFiles().contains(QFileInfo(path).absoluteFilePath()));
        if (kind == QLatin1String("file")) QCOMPARE(ReadAll(path), bytes);
        QFile::remove(path);
    }

    void saveDoesNotReplaceAFileThatIsNoChartAnyMore() {
        const QString path = WriteChart(QStringLiteral("replaced.ast"));
        Start({path});
        ChartDocument* doc = Frame().ActiveDocument();
        doc->SetModified(true);
        // Another program writes something else under the chart's name.
        const QByteArray other("\x89PNG\r\n\x1a\n\0\0\0\rIHDR and more", 28);
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(other);
        }
        {
            MessageBoxAnswer answer(QMessageBox::Ok);
            QVERIFY(!app_->SaveDocument(*doc));
            QVERIFY(answer.Seen());
            QVERIFY2(answer.Text().contains(QStringLiteral("no longer holds a chart")),
                     qPrintable(answer.Text()));
        }
        QCOMPARE(ReadAll(path), other);
        QVERIFY(doc->IsModified());
        // Save As to the same name is the user's own choice.
        QVERIFY(app_->SaveDocumentAs(*doc, path));
        QCOMPARE(ReadAll(path), ToBytes(chart::StoreChart(doc->Record())));
    }

    void pageKeys_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QList<int>>("modes");
        const int f3 = Qt::Key_F3, f4 = Qt::Key_F4, f5 = Qt::Key_F5;
        QTest::newRow("wheel varga pages from the circle")
            << QList<int>{f5, f5, f5, f5, f5} << QList<int>{2, 4, 6, 8, 2};
        QTest::newRow("square varga pages from the square")
            << QList<int>{f4, f5, f5, f5, f5, f5} << QList<int>{1, 3, 5, 7, 9, 3};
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
            QCOMPARE(view->m_nDisplayMode, modes[i]);
        }
    }

    void saveAsWritesTheChartFile() {
        Start();
        ChartDocument* doc = Frame().ActiveDocument();
        doc->OnCurrentTransit();
        QVERIFY(doc->IsModified());
        QVERIFY(Frame().ActiveFrame()->isWindowModified());
        const QString path = files_.filePath(QStringLiteral("saved.ast"));
        QVERIFY(app_->SaveDocumentAs(*doc, path));
        QVERIFY(!doc->IsModified());
        QCOMPARE(doc->Title(), QStringLiteral("saved.ast"));
        QCOMPARE(Frame().ActiveFrame()->windowTitle(), QStringLiteral("saved.ast[*]"));
        QCOMPARE(ReadAll(path), ToBytes(chart::StoreChart(doc->Record())));
        QCOMPARE(app_->RecentFiles().value(0), QFileInfo(path).absoluteFilePath());
    }

    void saveToAnUnwritablePlaceIsReported() {
        Start();
        ChartDocument* doc = Frame().ActiveDocument();
        doc->SetModified(true);
        MessageBoxAnswer answer(QMessageBox::Ok);
        QVERIFY(!app_->SaveDocumentAs(*doc, files_.filePath(QStringLiteral("no/such/folder/x.ast"))));
        QVERIFY(answer.Seen());
        QVERIFY(doc->IsModified());
        QCOMPARE(doc->Title(), QStringLiteral("QZ1"));
    }

    void closeQuestion_data() {
        QTest::addColumn<bool>("modify");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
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
        QCOMPARE(after != before, saved);
        if (saved) {
            chart::CQZDoc reread;
            QVERIFY(chart::LoadChartFile(path.toStdString(), reread));
            QCOMPARE(reread.m_strName, std::string("Changed"));
        }
    }

    void exitAsksForEveryModifiedChart() {
        Start();
        app_->OnFileNew();
        for (ChartDocument* doc : app_->Documents()) doc->SetModified(true);
        {
            // The first question cancelled: nothing closes.
            MessageBoxAnswer cancel(QMessageBox::Cancel);
            QVERIFY(!Frame().close());
            QVERIFY(cancel.Seen());
        }
        QCOMPARE(WindowCount(), 2);
        {
            MessageBoxAnswer no(QMessageBox::No);
            Frame().Action(kIdExit)->trigger();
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
        QCOMPARE(titles, QStringList({"QZ1:1[*]", "QZ1:2[*]"}));
        // The Window menu lists both windows.
        QMenu* windowMenu = nullptr;
        for (QAction* a : Frame().menuBar()->actions()) {
            if (a->text() == QStringLiteral("&Window")) windowMenu = a->menu();
        }
        QVERIFY(windowMenu != nullptr);
        emit windowMenu->aboutToShow();
        QStringList entries;
        for (QAction* a : windowMenu->actions()) {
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
        Start();
        const QStringList expected = {QFileInfo(b).absoluteFilePath(), QFileInfo(a).absoluteFilePath()};
        QCOMPARE(app_->RecentFiles(), expected);
        // The menu lists them, most recent first, and an entry opens its file.
        QStringList entries;
        QAction* first = nullptr;
        for (QAction* menu : Frame().menuBar()->actions()) {
            for (QAction* item : menu->menu()->actions()) {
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
        for (int i = 0; i < 12; ++i)
            app_->AddToRecentFileList(files_.filePath(QStringLiteral("f%1.ast").arg(i)));
        app_->AddToRecentFileList(files_.filePath(QStringLiteral("a&b.ast")));
        QStringList entries;
        for (QAction* menu : Frame().menuBar()->actions()) {
            for (QAction* item : menu->menu()->actions())
                if (item->text().endsWith(QStringLiteral(".ast"))) entries << item->text();
        }
        QCOMPARE(entries, QStringList({"&1 a&&b.ast", "&2 f11.ast", "&3 f10.ast", "&4 f9.ast", "&5 f8.ast",
                                       "&6 f7.ast", "&7 f6.ast", "&8 f5.ast", "&9 f4.ast", "1&0 f3.ast",
                                       "11 f2.ast", "12 f1.ast", "13 f0.ast"}));
    }

    void recentFileListKeepsSixteenAndDropsUnreadableFiles() {
        Start();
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
        QVERIFY(!app_->RecentFiles().contains(files.first()));
    }

    void droppedChartFileOpens() {
        const QString path = WriteChart(QStringLiteral("dropped.ast"), "Dropped");
        Start();
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at = Frame().rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&Frame(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&Frame(), &drop);
        QCOMPARE(WindowCount(), 2);
        QCOMPARE(Frame().ActiveDocument()->Record().m_strName, std::string("Dropped"));
    }

    void bufferCommands() {
        const QString path = WriteChart(QStringLiteral("source.ast"));
        Start({path});
        ChartDocument* source = Frame().ActiveDocument();
        QVERIFY(!Frame().Action(kIdTransitFromBuffer)->isEnabled());
        Frame().Action(kIdChartToBuffer)->trigger();
        QVERIFY(Frame().StatusMessage().startsWith(QStringLiteral(" Copy to Bufer: ")));
        QVERIFY(!source->IsModified());
        QVERIFY(Frame().Action(kIdTransitFromBuffer)->isEnabled());

        Frame().Action(kIdFileNew)->trigger();
        ChartDocument* target = Frame().ActiveDocument();
        QVERIFY(target != source);
        const chart::MomentData natalBefore = target->Record().m_natal;
        Frame().Action(kIdTransitFromBuffer)->trigger();
        const chart::CQZDoc& t = target->Record();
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
        QTest::newRow("basic info") << int(kIdBasicInfo) << Build(reports::BasicInfoReport);
        QTest::newRow("dasa") << int(kIdVimsottariDasa) << Build(reports::DasaReport);
        QTest::newRow("lagna-moon-sun, upper-case titles")
            << int(kIdLagnaMoonSun) << Build([](const chart::CQZDoc& d) {
                   return reports::LagnaMoonSunReading(d, reports::PlainUpper);
               });
        QTest::newRow("homes, upper-case titles")
            << int(kIdHomes)
            << Build([](const chart::CQZDoc& d) { return reports::HousesReading(d, reports::PlainUpper); });
        QTest::newRow("socionics") << int(kIdSocionics) << Build(reports::SocionicsReport);
        QTest::newRow("astro socionic") << int(kIdAstroSocionic) << Build(reports::AstroSocionicReport);
    }
    void reportCommandsShowTheirReport() {
        using Build = ReportBuilder;
        QFETCH(int, id);
        QFETCH(Build, build);
        Start({WriteChart(QStringLiteral("report.ast"))});
        ChartDocument* doc = Frame().ActiveDocument();
        ReportCatcher catcher;
        Frame().Action(id)->trigger();
        QVERIFY(catcher.Seen());
        QCOMPARE(catcher.Text(), build(doc->Record()));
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
        QCOMPARE(view->PixelsPerUnit(), view->ScreenDpi() / 254.0);
        QTest::keyClick(view, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(view->Zoom(), 1.25);
        QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(view->Zoom(), 0.8);
        QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(view->Zoom(), 1.0);
        // The page's scrollable height follows the zoom.
        view->resize(400, 300);
        view->SetZoom(2.0);
        const int expected =
            static_cast<int>(std::ceil(2970 * view->PixelsPerUnit())) - view->viewport()->height();
        QCOMPARE(view->verticalScrollBar()->maximum(), expected);
    }

    void printedPageIsPlacedOnThePaper_data() {
        QTest::addColumn<QPageSize>("paper");
        QTest::addColumn<QRect>("expected");  // at 300 dpi: the page is 2339 x 3508 pixels
        QTest::newRow("the page's own size")
            << QPageSize(QSizeF(198, 297), QPageSize::Millimeter, QString(), QPageSize::ExactMatch)
            << QRect(0, 0, 2339, 3508);
        QTest::newRow("A4: centred across") << QPageSize(QPageSize::A4) << QRect(70, 0, 2339, 3508);
        QTest::newRow("A3: centred both ways") << QPageSize(QPageSize::A3) << QRect(584, 726, 2339, 3508);
    }
    void printedPageIsPlacedOnThePaper() {
        QFETCH(QPageSize, paper);
        QFETCH(QRect, expected);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(300);
        printer.setFullPage(true);
        printer.setPageLayout(QPageLayout(paper, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        const QRect r = PageRectOnPaper(printer);
        QCOMPARE(r.size(), expected.size());
        QVERIFY2(std::abs(r.x() - expected.x()) <= 1 && std::abs(r.y() - expected.y()) <= 1,
                 qPrintable(QStringLiteral("%1,%2").arg(r.x()).arg(r.y())));
    }

    void printingWritesOnePageOfThePageSize() {
        chart::CQZDoc doc;
        doc.NewDocumentAt(1700000000);
        const QString path = files_.filePath(QStringLiteral("printed.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        UseChartPaper(printer);
        PrintChartPage(printer, doc, 3);
        const QByteArray pdf = ReadAll(path);
        QVERIFY(pdf.startsWith("%PDF"));
        QVERIFY(pdf.contains("/Count 1"));
        // 198 x 297 mm is 561.26 x 841.89 points; Qt writes whole points.
        const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 561(\\.0+)? 842(\\.0+)?\\]"));
        QVERIFY2(box.match(QString::fromLatin1(pdf)).hasMatch(),
                 pdf.mid(pdf.indexOf("/MediaBox"), 40).constData());
    }

    void exportPage_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<bool>("ok");
        QTest::newRow("png") << "page.png" << QByteArray("\x89PNG") << true;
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
        QFile::remove(path);
        const chart::FileResult r = ExportPage(doc, 1, path);
        QCOMPARE(static_cast<bool>(r), ok);
        if (ok) {
            QVERIFY(ReadAll(path).startsWith(start));
        } else {
            QVERIFY(!QFile::exists(path));
            QVERIFY(r.message.find("page.txt") != std::string::npos);
        }
    }

    void toolbarButtonsCarryTipsAndHelpTexts() {
        Start();
        QStringList tips;
        for (QAction* a : Frame().ToolBar()->actions()) {
            if (a->isSeparator()) continue;
            QVERIFY2(!a->whatsThis().isEmpty(), qPrintable(a->text()));
            QVERIFY2(!a->icon().isNull(), qPrintable(a->text()));
            // The picture is found and drawn at the button's size: some of it is opaque, not all.
            const QSize size = Frame().ToolBar()->iconSize();
            const QImage image = a->icon().pixmap(size).toImage();
            QCOMPARE(image.size(), size);
            int opaque = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
            QVERIFY2(opaque > size.width() * size.height() / 8 && opaque < size.width() * size.height(),
                     qPrintable(a->text()));
            tips << a->toolTip();
        }
        QCOMPARE(tips, QStringList({"New", "Open", "Save", "Print", "Circle", "Square", "Vargas",
                                    "Edit Chart", "Edit Transit", "Current Transit", "Chart to Bufer",
                                    "Transit from Bufer", "Help", "About"}));
        QCOMPARE(Frame().Action(kIdBasicInfo)->shortcuts(),
                 QList<QKeySequence>({QKeySequence(QStringLiteral("Ctrl+B")),
                                      QKeySequence(QStringLiteral("Alt+Backspace"))}));
        QCOMPARE(Frame().Action(kIdBasicInfo)->statusTip(), QStringLiteral("Show the Chart Basic Info"));
    }

    void manualOpensAndItsLinksResolve() {
        Start();
        QTest::keyClick(Frame().ActiveView(), Qt::Key_F1);
        HelpWindow* help = Frame().Help();
        QVERIFY(help->isVisible());
        Frame().Action(kIdHelpTopics)->trigger();
        QCOMPARE(help->Browser()->source(), QUrl(QStringLiteral("qrc:/qz/help/index.html")));
        QVERIFY(help->Browser()->toPlainText().contains(QStringLiteral("QZ")));
        int pages = 0;
        const QRegularExpression link(QStringLiteral("href=\"([^\"#:]+)\""));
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
        QVERIFY(pages >= 5);
    }
};

QTEST_MAIN(ShellTest)
#include "test_shell.moc"
