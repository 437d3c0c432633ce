// Time in motion in the desktop program: stepping the transit and the birth moment by keys, the step
// chooser and the time pane, undo and redo of every change with the modified mark, Play and Pause, the
// Find Event dialog with F8 and Shift+F8, and the solar return of the transit dialog.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <memory>

#include "app/chart_document.h"
#include "app/child_frame.h"
#include "app/commands.h"
#include "app/data_edit.h"
#include "app/find_event.h"
#include "app/main_frame.h"
#include "app/qz_app.h"
#include "app/qz_view.h"
#include "app/transit_edit.h"
#include "chart/compute.h"
#include "events/clock.h"
#include "events/search.h"

using namespace qz;
using namespace qz::app;

namespace {

// Runs `answer` on the next modal window from inside its own event loop; set it before what opens it.
class ModalAnswer {
  public:
    // The timer polls every 10 ms and keeps going while no modal window is up. A modal dialog's
    // nested event loop still delivers timeouts, so the answer runs while the code that opened the
    // dialog is blocked.
    explicit ModalAnswer(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr) return;
            // The timer stops before the answer runs, because an answer may spin the event loop
            // itself, as the 200 ms wait in the play test does, and would otherwise be called
            // again for the same dialog.
            timer_.stop();
            seen_ = true;
            answer_(modal);
        });
        timer_.start(10);
    }
    // Tests check this after the dialog closes. Without it, a dialog that failed to open would
    // leave the checks inside the answer unrun and unnoticed.
    bool Seen() const { return seen_; }

  private:
    std::function<void(QWidget*)> answer_;
    QTimer timer_;
    bool seen_ = false;
};

// Finds a child by type and object name, so renaming a control in a dialog breaks these tests. A
// missing control aborts the whole run instead of handing back a null pointer.
template <class T>
T* Control(QWidget* dialog, const char* name) {
    T* control = dialog->findChild<T*>(QString::fromLatin1(name));
    if (!control) qFatal("no control %s", name);
    return control;
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
  public:
    // The counter watches the widget without owning it. Qt drops the filter when either of the two
    // is destroyed.
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++count;
        // False passes the event on, so the widget still paints while it is being counted.
        return false;
    }
};

// The moment as its own clock shows it, with no zone applied. The fixed-width ISO form also sorts
// in time order for four-digit years, which the play test relies on when it compares two readings
// with <.
std::string Reading(const chart::MomentData& m) {
    return events::IsoText(events::ReadingOf(m));
}

// The shorter way round the circle, for longitudes within 0..360. For 359.9999 and 0.0001 the
// plain difference is 359.9998 degrees, but the result is 0.0002 degrees, or 0.72 arc seconds.
double ArcSeconds(double a, double b) {
    const double d = std::fabs(a - b);
    return std::min(d, 360.0 - d) * 3600.0;
}

}  // namespace

// Tests that need the main window call Start() first. The two dialog tests at the end build their
// dialog directly with no parent and leave app_ empty.
class MotionTest : public QObject {
    Q_OBJECT

  private:
    // Settings go to this directory, so a run neither reads nor changes the user's own.
    QTemporaryDir settingsDir_;
    QTemporaryDir files_;
    // Built anew by Start() and destroyed in cleanup(), so no chart, undo history or running
    // animation passes from one test to the next.
    std::unique_ptr<CQZApp> app_;

    // These helpers look the object up through app_ on each call, so they are valid only between
    // Start() and cleanup().
    CMainFrame& Frame() { return *app_->MainFrame(); }
    ChartDocument& Doc() { return *Frame().ActiveDocument(); }
    QWidget* View() { return Frame().ActiveView(); }

    // A new chart born 5 March 1975 14:07:09 at zone 3, its transit 1 January 2024 12:00 there, unmodified.
    void Start() {
        app_ = std::make_unique<CQZApp>();
        if (!app_->InitInstance({})) qFatal("start-up failed");
        Frame().show();
        Frame().activateWindow();
        // Keyboard shortcuts act only in the active window, so no key may be sent before the
        // window system reports this one as active.
        QVERIFY(QTest::qWaitForWindowActive(&Frame()));
        chart::CQZDoc& d = Doc().Record();
        d.m_natalPlace = {-1, 55, 49, 49, 8, 0, 0, 3.0f};
        d.m_natal.nYear = 1975;
        d.m_natal.nMonth = 3;
        d.m_natal.nDay = 5;
        d.m_natal.nHour = 14;
        d.m_natal.nMinute = 7;
        d.m_natal.nSecond = 9;
        // The transit begins as a copy of the birth data, so fields not set below, such as the
        // era, agree with it.
        d.m_transitPlace = d.m_natalPlace;
        d.m_transit = d.m_natal;
        d.m_transit.nYear = 2024;
        d.m_transit.nMonth = 1;
        d.m_transit.nDay = 1;
        d.m_transit.nHour = 12;
        d.m_transit.nMinute = 0;
        d.m_transit.nSecond = 0;
        // The fields above were written straight into the record, so the positions must be
        // computed before a test takes any as its starting value.
        chart::ComputeChart(d);
        // Starting from an empty history lets the tests compare with absolute counts, such as 1
        // after a run of Play and 3 after three searches.
        Doc().UndoStack().clear();
        Doc().SetModified(false);
        Frame().SetStep(events::StepSize::kDay);
    }

    // After a modal dialog the main window is active again (the offscreen platform leaves that to us).
    void Activate() {
        Frame().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Frame()));
    }

    // Sends the key to the active view, as if the user typed over the chart. The main window's
    // commands must pick it up from there.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(View(), key, modifiers);
    }

  private slots:
    void initTestCase() {
        QVERIFY(settingsDir_.isValid());
        CQZApp::SetUpApplication();
        // Both formats are redirected, so it does not matter which one a QSettings object uses.
        // This has to come before the first such object is created.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
    }
    // The step size is kept in the settings, so without clearing them one test's choice would
    // become the next one's starting value.
    void init() { QSettings().clear(); }
    void cleanup() {
        app_.reset();
        // Objects released with deleteLater() normally wait for the event loop. Sending their
        // deletion now destroys them here and not in the middle of the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The record is held by reference, so each check after a key reads the live chart. The steps
    // run from 1 to 2 January, then a month back to 2 December 2023, then the birth moment back
    // one minute.
    void keysStepTheTransitAndTheBirthMoment() {
        Start();
        const chart::CQZDoc& d = Doc().Record();
        const double natalMoon = d.m_bodies[chart::kBodyMoon].dLon;
        // A body's own dLon is its birth position; aCharts[0] holds its position in the transit.
        const double transitMoon = d.m_bodies[chart::kBodyMoon].aCharts[0].dLon;
        PaintCounter paints(Frame().ActiveView()->viewport());

        Key(Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(Reading(d.m_transit), std::string("2024-01-02T12:00:00"));
        // The transit alone was computed: the birth stays, the transit Moon moved about 13 degrees.
        QCOMPARE(d.m_bodies[chart::kBodyMoon].dLon, natalMoon);
        // The limit is 10 degrees in arc seconds. The Moon covers roughly 12 to 15 degrees a day,
        // so one day's step clears it at any point of the orbit.
        QVERIFY(ArcSeconds(d.m_bodies[chart::kBodyMoon].aCharts[0].dLon, transitMoon) > 10 * 3600.0);
        QVERIFY(Doc().IsModified());
        QVERIFY(Frame().ActiveFrame()->isWindowModified());
        QTRY_VERIFY(paints.count > 0);
        QVERIFY(
            Frame().TimePane()->text().startsWith(QStringLiteral("Transit 02.01.2024 12:00:00 UTC+03:00")));
        QVERIFY(Frame().TimePane()->text().endsWith(QStringLiteral("step 1 day")));

        // Alt+Up: a coarser step, shown in the chooser; a month from 2 January.
        Key(Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(Frame().Step(), events::StepSize::kWeek);
        QCOMPARE(Frame().StepChooser()->currentText(), QStringLiteral("1 week"));
        // From a week to a month. The step back then keeps the day of the month and crosses the
        // year: 2 January 2024 becomes 2 December 2023.
        Key(Qt::Key_Up, Qt::AltModifier);
        Key(Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(Reading(d.m_transit), std::string("2023-12-02T12:00:00"));
        // The step is stored as the enum's number, so reordering StepSize would change the meaning
        // of settings already saved.
        QCOMPARE(QSettings().value(QStringLiteral("Motion/step")).toInt(), int(events::StepSize::kMonth));

        // The birth moment a minute back: the whole chart is computed again.
        Frame().SetStep(events::StepSize::kMinute);
        // Shift turns the same key from the transit to the birth moment, here 14:07:09 to
        // 14:06:09. The time pane then describes the birth, while the transit stays where it was.
        Key(Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(Reading(d.m_natal), std::string("1975-03-05T14:06:09"));
        // In one minute the Moon moves about half an arc minute, far more than rounding in a
        // double, so plain inequality is enough.
        QVERIFY(d.m_bodies[chart::kBodyMoon].dLon != natalMoon);
        QVERIFY(Frame().TimePane()->text().startsWith(QStringLiteral("Birth 05.03.1975 14:06:09")));
        QCOMPARE(Reading(d.m_transit), std::string("2023-12-02T12:00:00"));

        // Now: the present instant on the transit place's clock (zone 3).
        const events::Instant before = events::Now();
        Key(Qt::Key_Home, Qt::AltModifier);
        const events::Instant at = events::MomentInstant(d, events::Which::kTransit);
        QVERIFY(at >= before && at <= events::Now());
        // The moment is the machine's present, but it must be written in the chart's zone 3 and
        // not in the zone of the machine.
        QCOMPARE(events::OffsetSeconds(d, events::Which::kTransit), 3 * 3600);
    }

    // Walks the history in both directions around a save in the middle, then checks which commands
    // add an entry. Computed positions are compared as well as the moments, since undo must bring
    // back both.
    void undoAndRedoEveryChangeBackToTheSavedState() {
        Start();
        const chart::CQZDoc& d = Doc().Record();
        const double transitSun = d.m_bodies[chart::kBodySun].aCharts[0].dLon;
        for (int i = 0; i < 3; ++i) Key(Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(Reading(d.m_transit), std::string("2024-01-04T12:00:00"));
        QVERIFY(Frame().Action(kIdUndo)->isEnabled());
        // The menu text names the change that would be undone. The part after the tab is the
        // shortcut shown beside it.
        QCOMPARE(Frame().Action(kIdUndo)->text(), QStringLiteral("&Undo Transit +1 day\tCtrl+Z"));
        QVERIFY(!Frame().Action(kIdRedo)->isEnabled());

        // Saved here: this is the clean state.
        QVERIFY(app_->SaveDocumentAs(Doc(), files_.filePath(QStringLiteral("steps.ast"))));
        QVERIFY(!Doc().IsModified());
        // One undo leaves the saved state and sets the modified mark; one redo returns to it and
        // clears the mark. The mark thus follows the distance from the save, not the mere fact of
        // a change.
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Reading(d.m_transit), std::string("2024-01-03T12:00:00"));
        QVERIFY(Doc().IsModified());
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Reading(d.m_transit), std::string("2024-01-04T12:00:00"));
        QVERIFY(!Doc().IsModified());
        QVERIFY(!Frame().ActiveFrame()->isWindowModified());
        for (int i = 0; i < 3; ++i) Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Reading(d.m_transit), std::string("2024-01-01T12:00:00"));
        QCOMPARE(d.m_bodies[chart::kBodySun].aCharts[0].dLon, transitSun);
        QVERIFY(!Frame().Action(kIdUndo)->isEnabled());
        // Ctrl+Y redoes just as Ctrl+Shift+Z does. One redo reaches 2 January, two steps short of
        // the saved 4 January, so the chart still counts as modified.
        Key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Reading(d.m_transit), std::string("2024-01-02T12:00:00"));
        QVERIFY(Doc().IsModified());

        // An edit of the chart data is one change too, and undone whole.
        ModalAnswer edit([](QWidget* w) {
            Control<QLineEdit>(w, "name")->setText(QStringLiteral("Ann"));
            Control<QLineEdit>(w, "hour")->setText(QStringLiteral("3"));
            w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        Frame().Action(kIdEditChart)->trigger();
        QVERIFY(edit.Seen());
        Activate();
        QCOMPARE(d.m_strName, std::string("Ann"));
        QCOMPARE(d.m_natal.nHour, 3);
        // Kept to show that undo and redo carry the computed positions along with the fields they
        // depend on.
        const double moonAt3 = d.m_bodies[chart::kBodyMoon].dLon;
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(d.m_strName, std::string("Current"));
        QCOMPARE(d.m_natal.nHour, 14);
        QVERIFY(d.m_bodies[chart::kBodyMoon].dLon != moonAt3);
        Key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(d.m_strName, std::string("Ann"));
        QCOMPARE(d.m_bodies[chart::kBodyMoon].dLon, moonAt3);

        // OK without a change changes nothing, and is no step to undo.
        const int steps = Doc().UndoStack().count();
        ModalAnswer unchanged(
            [](QWidget* w) { w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); });
        Frame().Action(kIdEditChart)->trigger();
        QVERIFY(unchanged.Seen());
        Activate();
        QCOMPARE(Doc().UndoStack().count(), steps);
        // Current Transit is one.
        Frame().Action(kIdCurrentTransit)->trigger();
        QCOMPARE(Doc().UndoStack().count(), steps + 1);
        QCOMPARE(d.m_strTransitName, std::string("Current Transit"));
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Reading(d.m_transit), std::string("2024-01-02T12:00:00"));
    }

    // Play is driven by a real timer, so the checks ask for a least number of steps and for exact
    // hour boundaries, not for an exact end time.
    void playRunsTheStepsUntilPausedAndUndoesAsOne() {
        Start();
        const chart::CQZDoc& d = Doc().Record();
        Frame().SetStep(events::StepSize::kHour);
        Frame().SetRate(30);
        QCOMPARE(Frame().RateChooser()->currentText(), QStringLiteral("30/s"));
        Key(Qt::Key_P, Qt::AltModifier);
        QVERIFY(Frame().IsPlaying());
        // 1000 ms / 30 is 33.3, cut to whole milliseconds.
        QCOMPARE(Frame().PlayTimer().interval(), 33);
        QVERIFY(Frame().Action(kIdPlayPause)->isChecked());
        QTest::qWait(400);
        // The view stays responsive: the event loop ran, the steps kept coming.
        QVERIFY(Frame().TimePane()->text().contains(QStringLiteral("30/s")));
        Key(Qt::Key_P, Qt::AltModifier);
        QVERIFY(!Frame().IsPlaying());
        // 12:00 at zone 3 is 09:00 UTC, and instants count in UTC.
        const events::Instant start = events::ClockSeconds({2024, 1, 1, 9, 0, 0});
        const events::Instant reached = events::MomentInstant(d, events::Which::kTransit);
        const auto hours = (reached - start) / 3600;
        // About twelve ticks fit into 400 ms at 33 ms each. Asking for four leaves room for a
        // loaded machine.
        QVERIFY2(hours >= 4, qPrintable(QString::number(hours)));
        // No remainder means the transit moved by whole hours, so late timer ticks do not add odd
        // seconds.
        QCOMPARE((reached - start) % 3600, events::Instant{0});
        // The run is one change.
        QCOMPARE(Doc().UndoStack().count(), 1);
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Reading(d.m_transit), std::string("2024-01-01T12:00:00"));
        QVERIFY(!Doc().IsModified());

        // A command that edits the chart stops the animation, and its dialog sees the chart hold still.
        Key(Qt::Key_P, Qt::AltModifier);
        QTRY_VERIFY(Doc().UndoStack().count() == 1);
        events::Instant inDialog = 0, afterWait = 0;
        // The answer writes to locals of this test by reference, so they are declared before it.
        ModalAnswer edit([&](QWidget* w) {
            inDialog = events::MomentInstant(d, events::Which::kTransit);
            // This wait runs the event loop inside the dialog. Some six ticks would arrive in 200
            // ms if the animation were still going, and the two instants would differ.
            QTest::qWait(200);
            afterWait = events::MomentInstant(d, events::Which::kTransit);
            w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        });
        Frame().Action(kIdEditTransit)->trigger();
        QVERIFY(edit.Seen());
        Activate();
        QVERIFY(!Frame().IsPlaying());
        QCOMPARE(afterWait, inDialog);
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Reading(d.m_transit), std::string("2024-01-01T12:00:00"));

        // After a step back of the birth moment, Play runs the birth moment back.
        Frame().SetStep(events::StepSize::kMinute);
        // This step sets both what Play moves and its direction: the birth moment, backwards.
        Key(Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier);
        Key(Qt::Key_P, Qt::AltModifier);
        // The step above left 14:06:09. The reading 14:05:09 is not yet less than the limit, so
        // Play must reach at least 14:04:09, two steps of its own.
        QTRY_VERIFY(Reading(d.m_natal) < std::string("1975-03-05T14:05:09"));
        Key(Qt::Key_P, Qt::AltModifier);
        QCOMPARE(Reading(d.m_transit), std::string("2024-01-01T12:00:00"));
    }

    void findEventMovesTheTransitAndF8RepeatsIt() {
        Start();
        const chart::CQZDoc& d = Doc().Record();
        const events::Instant from = events::MomentInstant(d, events::Which::kTransit);
        QString result;
        ModalAnswer find([&result](QWidget* w) {
            Control<QComboBox>(w, "kind")->setCurrentIndex(1);  // a nakshatra
            Control<QComboBox>(w, "body")->setCurrentIndex(chart::kBodyMoon);
            // The 27 nakshatras plus one entry at the top that stands for any of them.
            QCOMPARE(Control<QComboBox>(w, "target")->count(), 28);
            QTest::mouseClick(Control<QPushButton>(w, "findNext"), Qt::LeftButton);
            result = Control<QLabel>(w, "result")->text();
            static_cast<QDialog*>(w)->accept();
        });
        Frame().Action(kIdFindEvent)->trigger();
        QVERIFY(find.Seen());
        Activate();
        // The transit stands at the first second of the Moon's next nakshatra.
        const events::EventSearch search(d);
        const events::Instant at = events::MomentInstant(d, events::Which::kTransit);
        // A nakshatra is 13 degrees 20 minutes wide, which the Moon crosses in about a day, so the
        // next entry must come within two.
        QVERIFY(at > from && at - from < 2 * events::kSecondsPerDay);
        const int nakshatra = chart::NakshatraOf(search.Longitude(chart::kBodyMoon, at));
        // One second earlier the Moon must still be in the preceding nakshatra. Adding 26 modulo
        // 27 steps back by one without going negative: 0 becomes 26.
        QCOMPARE(chart::NakshatraOf(search.Longitude(chart::kBodyMoon, at - 1)), (nakshatra + 26) % 27);
        QCOMPARE(int(d.m_bodies[chart::kBodyMoon].aCharts[0].nNakshatra), nakshatra);
        QVERIFY2(result.startsWith(QStringLiteral("Moon enters ")), qPrintable(result));
        QVERIFY(Frame().StatusMessage().contains(QStringLiteral("Moon enters")));

        // F8: the next one; Shift+F8 twice: back before the first.
        Key(Qt::Key_F8);
        const events::Instant second = events::MomentInstant(d, events::Which::kTransit);
        QVERIFY(second > at);
        QCOMPARE(int(d.m_bodies[chart::kBodyMoon].aCharts[0].nNakshatra), (nakshatra + 1) % 27);
        // One search back from the second moment must land on the first again, to the second.
        Key(Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(events::MomentInstant(d, events::Which::kTransit), at);
        // Each search is a change of its own.
        QCOMPARE(Doc().UndoStack().count(), 3);
        QVERIFY(Frame().Action(kIdUndo)->text().contains(QStringLiteral("Find: Moon enters")));

        // A station of the Sun is no moment at all: said, nothing moves.
        QCOMPARE(Frame().RunSearch({events::EventKind::kStation, chart::kBodySun, 0, -1}, true),
                 QStringLiteral("Sun never turns retrograde or direct in this chart's ephemeris."));
        QCOMPARE(events::MomentInstant(d, events::Which::kTransit), at);
    }

    // The search is replaced by a function that writes down each query, so this checks what the
    // dialog asks for without computing any positions.
    void findDialogOffersTheTargetsOfEachKind() {
        QStringList seen;
        // Kind, body, varga and target, in that order. Target 3 shows as Cancer because signs
        // count from 0 at Aries.
        const events::EventQuery start{events::EventKind::kVarga, 4, 9, 3};
        CFindEvent dialog(
            start,
            [&](const events::EventQuery& q, bool forward) {
                seen << QStringLiteral("%1 %2 %3 %4 %5")
                            .arg(int(q.kind))
                            .arg(q.body)
                            .arg(q.varga)
                            .arg(q.target)
                            .arg(forward);
                return QStringLiteral("found");
            },
            nullptr);
        dialog.show();
        QCOMPARE(Control<QComboBox>(&dialog, "target")->currentText(), QStringLiteral("Cancer"));
        QVERIFY(Control<QComboBox>(&dialog, "varga")->isEnabled());
        QVERIFY(Control<QComboBox>(&dialog, "varga")->currentText().startsWith(QStringLiteral("D-9")));
        QTest::mouseClick(Control<QPushButton>(&dialog, "findPrevious"), Qt::LeftButton);
        // The last figure is the direction: 0 for Find Previous, 1 for Find Next.
        QCOMPARE(seen.value(0), QStringLiteral("3 4 9 3 0"));
        QCOMPARE(dialog.Result(), QStringLiteral("found"));
        auto* kind = Control<QComboBox>(&dialog, "kind");
        kind->setCurrentIndex(6);  // a tithi: no body, no varga, thirty lunar days
        QVERIFY(!Control<QComboBox>(&dialog, "body")->isEnabled());
        QVERIFY(!Control<QComboBox>(&dialog, "varga")->isEnabled());
        QCOMPARE(Control<QComboBox>(&dialog, "target")->count(), 31);
        // The entry for any target takes index 0, so the index of a lunar day equals its number.
        // The same entry makes the count 31 instead of 30.
        QCOMPARE(Control<QComboBox>(&dialog, "target")->itemText(15), QStringLiteral("15 (Poornima)"));
        kind->setCurrentIndex(4);  // a station
        QCOMPARE(Control<QComboBox>(&dialog, "target")->itemText(1), QStringLiteral("Retrograde"));
        QTest::mouseClick(Control<QPushButton>(&dialog, "findNext"), Qt::LeftButton);
        // Body 4 and varga 9 survive the change of kind, even though both lists were disabled for
        // the tithi. The target does not survive: it falls back to -1, any.
        QCOMPARE(seen.value(1), QStringLiteral("4 4 9 -1 1"));
        // 27 nakshatras of four padas each. TargetNames() does not include the entry for any,
        // which the dialog adds itself.
        QCOMPARE(TargetNames(events::EventKind::kPada).size(), 108);
    }

    void transitDialogMakesARealSolarReturn() {
        chart::CQZDoc doc;
        doc.m_natalPlace = {-1, 55, 49, 49, 8, 0, 0, 3.0f};
        doc.m_natal.nYear = 1975;
        doc.m_natal.nMonth = 3;
        doc.m_natal.nDay = 5;
        doc.m_natal.nHour = 14;
        // The zone is given as 5.0 without a sign, and the offset checked further down is -5
        // hours, so the direction west comes from another field of the place.
        doc.m_transitPlace = {-1, 40, 42, 74, 0, 1, 0, 5.0f};  // New York
        doc.m_transit = doc.m_natal;
        doc.m_transit.nYear = 2001;
        // This fills in the natal Sun. The later calls compute only the transit and are compared
        // with the position found here.
        chart::ComputeChart(doc);
        CDataTranEdit dialog(doc, nullptr);
        dialog.show();
        auto* type = Control<QComboBox>(&dialog, "transitType");
        auto* year = Control<QLineEdit>(&dialog, "returnYear");
        QVERIFY(!year->isEnabled());
        QVERIFY(Control<QLineEdit>(&dialog, "day")->isEnabled());
        // Switching to the solar return swaps which fields can be edited: the year opens,
        // proposing the transit's present year, and the day closes because the search will
        // determine it.
        type->setCurrentIndex(1);
        QVERIFY(year->isEnabled());
        QVERIFY(!Control<QLineEdit>(&dialog, "day")->isEnabled());
        QCOMPARE(year->text(), QStringLiteral("2001"));
        year->setText(QStringLiteral("2030"));
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(doc.m_strTransitName, std::string("Varshaphal (Solar Return)"));
        QCOMPARE(doc.m_transit.nYear, 2030);
        QCOMPARE(doc.m_transit.nMonth, 3);
        // The dialog sets the moment, not the positions, so the transit has to be computed before
        // its Sun is compared.
        chart::ComputeTransit(doc);
        // The Sun of the transit stands on the natal Sun, on New York's clock (zone -5).
        QVERIFY(ArcSeconds(doc.m_bodies[chart::kBodySun].aCharts[0].dLon,
                           doc.m_bodies[chart::kBodySun].dLon) < 1.0);
        QCOMPARE(events::OffsetSeconds(doc, events::Which::kTransit), -5 * 3600);

        // A year before the common era.
        CDataTranEdit bc(doc, nullptr);
        bc.show();
        Control<QComboBox>(&bc, "transitType")->setCurrentIndex(1);
        Control<QLineEdit>(&bc, "returnYear")->setText(QStringLiteral("44"));
        // The era is a field of its own: 44 BC is stored as year 44 with era 1, not as a negative
        // year.
        Control<QComboBox>(&bc, "returnEra")->setCurrentIndex(1);
        bc.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(doc.m_transit.nEra, 1);
        QCOMPARE(doc.m_transit.nYear, 44);
        chart::ComputeTransit(doc);
        QVERIFY(ArcSeconds(doc.m_bodies[chart::kBodySun].aCharts[0].dLon,
                           doc.m_bodies[chart::kBodySun].dLon) < 1.0);
    }
};

// One QApplication serves the whole run, while each test that needs the program builds its own
// CQZApp within it.
QTEST_MAIN(MotionTest)
#include "test_motion.moc"
