// The chart and transit entry dialogs, "Current Transit", the exchange buffer between two charts, the
// report window and the About box.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QWhatsThis>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "app/about_dialog.h"
#include "app/chart_buffer.h"
#include "app/data_edit.h"
#include "app/ext_inter.h"
#include "app/options_dialog.h"
#include "app/transit_edit.h"
#include "chart/chartfile.h"
#include "chart/compute.h"
#include "chart/cp1251.h"
#include "chart/places.h"
#include "chart/status.h"

using qz::chart::CQZDoc;

namespace {

// A computed chart that differs from the defaults everywhere the dialogs look.
CQZDoc SampleChart() {
    // The brace lists for both places run: table row, latitude degrees and minutes, longitude
    // degrees and minutes, west flag, south flag, zone. So the birth place is row 18 at 55°49' N,
    // 49°08' E, zone 3, and the transit place is 40°42' N, 74°00' W with row -1, meaning that no
    // row of the table is chosen.
    CQZDoc doc;
    doc.m_strName = "Anna";
    doc.m_strSecondName = "Petrova";
    doc.m_strPlace = qz::chart::Utf8ToCp1251("Казань");
    doc.m_natalPlace = {18, 55, 49, 49, 8, 0, 0, 3.0f};
    doc.m_natal.nYear = 1975;
    doc.m_natal.nMonth = 3;
    doc.m_natal.nDay = 5;
    doc.m_natal.nHour = 14;
    doc.m_natal.nMinute = 7;
    doc.m_natal.nSecond = 9;
    // The transit starts as a copy of the birth moment and only its year changes, so it is 5 March
    // 2001, 14:07:09. A test that edits one transit field can count on the rest being valid.
    doc.m_transit = doc.m_natal;
    doc.m_transit.nYear = 2001;
    // The zone is given unsigned, as 5 at a western longitude. With the chart's signed-zones flag
    // off this reads as 5 hours west, which is why the tests below expect ZoneEast to give -5 for
    // it.
    doc.m_transitPlace = {-1, 40, 42, 74, 0, 1, 0, 5.0f};
    doc.m_strTransitPlace = "New York";
    doc.m_strTransitName = "Some Transit";
    doc.m_dPeriodDays = 12.0;
    // The record keeps notes with "\r\n" line ends. The dialog shows them with "\n" and turns them
    // back on OK, so a test that compares notes must know which side it is looking at.
    doc.m_strNotes = "first line\r\nsecond line";
    doc.m_nGender = 2;
    doc.m_nPersonType = 5;
    doc.m_nChartNumber = 77;
    // Computing also settles derived input such as the sign of a western zone. It is done here so
    // that a byte snapshot taken later differs only if the dialog itself changed something.
    qz::chart::ComputeChart(doc);
    return doc;
}

std::vector<std::uint8_t> InputBytes(const CQZDoc& doc) {
    // The stored form of the chart serves as a snapshot: two charts with equal bytes have the same
    // saved input. A field that StoreChart does not write would not be noticed by such a
    // comparison.
    return qz::chart::StoreChart(doc);
}

template <class T>
T* Control(QWidget& dialog, const char* name) {
    // The search goes through nested children and needs both the object name and the type to
    // match, so a control that exists under another type counts as absent. Asking for QWidget
    // accepts whatever control has the name.
    T* control = dialog.findChild<T*>(QString::fromLatin1(name));
    // A wrong name ends the whole test program with the name printed. The callers can therefore
    // use the pointer without a check of their own.
    if (!control) qFatal("no control %s", name);
    return control;
}

void ClickOk(QDialog& dialog) {
    // The dialog must hold a button box with an OK button. The click is handled before mouseClick
    // returns, and if it opens a modal message, the call returns only after that message is
    // closed. A ModalAnswer or MessageCatcher must therefore exist before this is called.
    auto* box = dialog.findChild<QDialogButtonBox*>();
    QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

void ClickCancel(QDialog& dialog) {
    auto* box = dialog.findChild<QDialogButtonBox*>();
    QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
}

// Answers the next modal window (a message box or a file dialog) from inside its own event loop. Set it
// before the click that opens the window.
class ModalAnswer {
  public:
    // The zero timer cannot fire while the test code runs; it fires in the first event loop that
    // turns, which is the modal window's own loop if the click opened one. The answer has to close
    // that window, or the click that opened it does not return.
    explicit ModalAnswer(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
        timer_.setSingleShot(true);
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // The timer is single-shot, so if the event loop turns with no modal window open, the
            // answer is used up and Seen() stays false. RunEditCase relies on this to tell that OK
            // passed without a message.
            if (!modal) return;
            // The flag is set before the answer runs, so Seen() reports a modal window even when
            // the answer finds it is of another type and leaves it alone.
            seen_ = true;
            answer_(modal);
        });
        timer_.start();
    }
    // The timer's lambda holds a pointer to this object, and a timer still pending at the end of a
    // scope must not answer a window that a later step opens.
    ~ModalAnswer() { timer_.stop(); }
    bool Seen() const { return seen_; }

  private:
    std::function<void(QWidget*)> answer_;
    QTimer timer_;
    bool seen_ = false;
};

// Closes the next message box, keeping its text.
struct MessageCatcher {
    // The text stays empty if no message box appeared. The lambda below writes to it through this
    // object's address, so a catcher has to stay where it was made, as a local variable of the
    // test.
    QString text;
    ModalAnswer answer{[this](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            text = box->text();
            // Accepting the box ends its event loop, which lets the click on OK return to the
            // test.
            box->accept();
        }
    }};
};

// One edit of a dialog's controls and whether OK must then pass.
struct EditCase {
    const char* label;
    // The edits are applied in this order, and the first control named is the one that must hold
    // the focus after a rejection. For 31 February the day comes first and the month second,
    // because the dialog puts the focus on the day.
    std::vector<std::pair<const char*, QString>> edits;  // control name, text typed
    bool accepted;
    // Rejected cases leave this empty. It must be filled for accepted ones, since calling an empty
    // std::function throws.
    std::function<bool(const CQZDoc&)> stored;  // checked when accepted
    // Null means that the case checks only that some message appears, not its wording.
    const char* message = nullptr;              // the message of a rejected value, where checked
};

// Types the edits into a freshly opened dialog, presses OK and checks the outcome: an accepted value is
// in the record; a rejected one leaves the dialog open, names the range, focuses the first bad control
// and leaves the record's input exactly as it was; its message names the field.
template <class Dialog>
void RunEditCase(const EditCase& c) {
    // Each case gets its own chart and dialog, so no case depends on the one before. A failed
    // check returns from this function only: the test is marked as failed, but the caller's loop
    // goes on to the next case.
    CQZDoc doc = SampleChart();
    // The snapshot is taken before the dialog is built, so a change made by merely opening the
    // dialog would be caught too.
    const auto before = InputBytes(doc);
    Dialog dialog(doc, nullptr);
    dialog.show();
    QWidget* firstControl = nullptr;
    for (const auto& [name, text] : c.edits) {
        QWidget* w = Control<QWidget>(dialog, name);
        if (!firstControl) firstControl = w;
        // Line edits and the notes field are the two kinds of control that can be typed into here.
        // A list needs its index set, which the tests that choose from lists do for themselves.
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // Setting the text from code goes past the field's input validator, so values that the
            // keyboard could not enter, such as "three" for the zone, still reach the check on OK.
            edit->setText(text);
        } else if (auto* notes = qobject_cast<QPlainTextEdit*>(w)) {
            notes->setPlainText(text);
        }
    }
    bool closedByMessage = false;
    QString message;
    {
        MessageCatcher catcher;
        ClickOk(dialog);
        // If OK opened no message, the catcher's timer is still waiting. Turning the event loop
        // here lets it fire and find nothing, while the catcher is still alive.
        QCoreApplication::processEvents();
        closedByMessage = catcher.answer.Seen();
        message = catcher.text;
    }
    if (c.accepted) {
        QVERIFY2(!closedByMessage, c.label);
        QVERIFY2(dialog.result() == QDialog::Accepted, c.label);
        QVERIFY2(c.stored(doc), c.label);
    } else {
        QVERIFY2(closedByMessage, c.label);
        // A rejected dialog must stay open for correction, so visibility is checked as well as the
        // result. The result alone would not tell a closed dialog from an open one, because a
        // dialog that has not been accepted yet also reads as rejected.
        QVERIFY2(dialog.isVisible(), c.label);
        QVERIFY2(dialog.result() != QDialog::Accepted, c.label);
        // QWidget::focusWidget gives the child that last took the focus inside this dialog, so the
        // check works even when the window is not the active one on the desktop.
        QVERIFY2(dialog.focusWidget() == firstControl, c.label);
        QVERIFY2(InputBytes(doc) == before, c.label);
        if (c.message) QCOMPARE(message, QString::fromUtf8(c.message));
    }
}

// Types text into a widget as the keyboard would, any letters (QTest's key clicks take ASCII only).
void TypeText(QWidget* widget, const QString& text) {
    // The key code is 0 and the letter travels as the event's text, which is what the text widgets
    // insert. The loop sends one UTF-16 unit at a time; the letters used here, and the sun sign,
    // each fit in one unit.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

QString Repeat(QChar ch, int n) {
    return QString(n, ch);
}

std::string ReadFile(const QString& path) {
    QFile f(path);
    // The file is opened without text translation so that "\r\n" comes back as it was written. The
    // marker returned on failure matches none of the expected texts, so an unreadable file shows
    // up in the caller's comparison.
    if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
    const QByteArray bytes = f.readAll();
    // The length is passed along, so zero bytes, which a PDF may contain, do not cut the result
    // short.
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

class TestDialogs : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs these slots one after another in a single process. A test that changes
    // something shared, such as the time zone variable, the status sink or the settings, therefore
    // affects the ones after it unless it puts things back.
    void chartDialogValidatesEachControlOnOk();
    void chartDialogPlaceRowFillsCoordinatesAndEditsSurvive();
    void chartDialogTypedPlaceKeepsItsName();
    void chartDialogShowsRecordAndCancelChangesNothing();
    void chartDialogChoosesTheEngineAndNode();
    void dialogsTakeAndShowSignedZones();
    void transitDialogValidatesAndTitlesByType();
    void transitDialogWritesOnlyTheTransit();
    void currentTransitTakesTheDefaultPlaceAndTheClock();
    void bufferCarriesOneChartIntoAnothersTransit();
    void bufferIntoItsOwnChartGivesTheBirthMoment();
    void reportWindowSavesWhatItHolds();
    void reportWindowSaveAsksForTheFileAndEncoding();
    void reportWindowShowsHtmlRendered();
    void reportWindowFindsAndPrints();
    void reportWindowLimitsOnlyWhatIsTyped();
    void aboutBoxAndPicture();
    void tabWalksEveryControlInOrder();
    void mnemonicsAreUniqueAndReachTheirControls();
    void everyDialogControlHasWhatsThis();
    void problemLineNamesTheFirstBadValueAsItIsTyped();
    void numberFieldsRefuseLettersAsTyped();
    void homePlaceDialogKeepsThePlace();
};

void TestDialogs::chartDialogValidatesEachControlOnOk() {
    using qz::chart::Utf8ToCp1251;
    // The ranges are tried just inside and just outside their limits. Name length counts
    // characters: 30 letters Ж pass and are stored as 30 bytes of C6, though UTF-8 would take 60.
    // A value may have blanks around it, as " 9999 " shows. The sample's birth place is eastern,
    // so the zone is taken as typed: 5.5 is stored as 5.5, while 14.5 and -12.5 fall outside
    // -12..14.
    const std::vector<EditCase> cases = {
        {"name of 31", {{"name", Repeat('a', 31)}}, false, {}, "Name: at most 30 characters (got 31)."},
        {"second name of 31", {{"secondName", Repeat('b', 31)}}, false, {}},
        {"name of 30 Cyrillic letters",
         {{"name", Repeat(QChar(0x0416), 30)}},
         true,
         [](const CQZDoc& d) { return d.m_strName == std::string(30, '\xC6'); }},
        {"day 0", {{"day", "0"}}, false, {}},
        {"day 32", {{"day", "32"}}, false, {}, "Day: enter a whole number from 1 to 31."},
        // A date must exist in its calendar: Julian up to 4 October 1582, Gregorian from 15 October.
        {"31 February",
         {{"day", "31"}, {"month", "2"}},
         false,
         {},
         "Date: 31 February does not exist: February has 28 days, 29 in a leap year."},
        {"31 April",
         {{"day", "31"}, {"month", "4"}},
         false,
         {},
         "Date: 31 April does not exist: April has 30 days."},
        {"29 February 1900",
         {{"day", "29"}, {"month", "2"}, {"year", "1900"}},
         false,
         {},
         "Date: 29 February 1900 does not exist: 1900 is not a leap year."},
        {"29 February 2000",
         {{"day", "29"}, {"month", "2"}, {"year", "2000"}},
         true,
         [](const CQZDoc& d) { return d.m_natal.nDay == 29 && d.m_natal.nYear == 2000; }},
        {"29 February 1500 (Julian)",
         {{"day", "29"}, {"month", "2"}, {"year", "1500"}},
         true,
         [](const CQZDoc& d) { return d.m_natal.nDay == 29 && d.m_natal.nYear == 1500; }},
        {"5 October 1582",
         {{"day", "5"}, {"month", "10"}, {"year", "1582"}},
         false,
         {},
         "Date: 5 October 1582 does not exist: the Gregorian calendar follows 4 October 1582 with 15 "
         "October."},
        {"14 October 1582", {{"day", "14"}, {"month", "10"}, {"year", "1582"}}, false, {}},
        {"15 October 1582",
         {{"day", "15"}, {"month", "10"}, {"year", "1582"}},
         true,
         [](const CQZDoc& d) { return d.m_natal.nDay == 15 && d.m_natal.nMonth == 10; }},
        {"month 13", {{"month", "13"}}, false, {}},
        {"year 0", {{"year", "0"}}, false, {}},
        {"year 10000", {{"year", "10000"}}, false, {}},
        {"year 9999", {{"year", " 9999 "}}, true, [](const CQZDoc& d) { return d.m_natal.nYear == 9999; }},
        {"hour 24", {{"hour", "24"}}, false, {}},
        {"minute 60", {{"minute", "60"}}, false, {}},
        {"second -1", {{"second", "-1"}}, false, {}},
        {"zone 14.5", {{"zone", "14.5"}}, false, {}, "Zone: 14.5 is outside -12..14."},
        {"zone -12.5", {{"zone", "-12.5"}}, false, {}},
        {"zone not a number", {{"zone", "three"}}, false, {}, "Zone: 'three' is not a number."},
        {"zone 5.5", {{"zone", "5.5"}}, true, [](const CQZDoc& d) { return d.m_natalPlace.fZone == 5.5f; }},
        {"latitude 90",
         {{"latDeg", "90"}},
         false,
         {},
         "Latitude degrees: enter a whole number from 0 to 89."},
        {"latitude minutes 60", {{"latMin", "60"}}, false, {}},
        {"longitude 180", {{"lonDeg", "180"}}, false, {}},
        {"longitude 179 59",
         {{"lonDeg", "179"}, {"lonMin", "59"}},
         true,
         [](const CQZDoc& d) { return d.m_natalPlace.nLonDeg == 179 && d.m_natalPlace.nLonMin == 59; }},
        {"longitude minutes 60", {{"lonMin", "60"}}, false, {}},
        {"notes of 10001", {{"notes", Repeat('n', 10001)}}, false, {}},
        {"notes with line breaks",
         {{"notes", "one\ntwo"}},
         true,
         [](const CQZDoc& d) { return d.m_strNotes == "one\r\ntwo"; }},
        {"chart number empty",
         {{"chartNumber", ""}},
         false,
         {},
         "Chart number: enter a whole number from 0 to 1000000000."},
        {"chart number 1000000001", {{"chartNumber", "1000000001"}}, false, {}},
        {"chart number 1000000000",
         {{"chartNumber", "1000000000"}},
         true,
         [](const CQZDoc& d) { return d.m_nChartNumber == 1000000000; }},
        // The first bad control in the dialog's order is the one reported.
        {"day and chart number bad",
         {{"day", "40"}, {"chartNumber", "-5"}},
         false,
         {},
         "Day: enter a whole number from 1 to 31."},
    };
    for (const EditCase& c : cases) RunEditCase<qz::app::CDataEdit>(c);
}

void TestDialogs::chartDialogPlaceRowFillsCoordinatesAndEditsSurvive() {
    CQZDoc doc = SampleChart();
    qz::app::CDataEdit dialog(doc, nullptr);
    dialog.show();
    // The name is typed before the place is chosen, to show that filling in a row does not reload
    // the other fields from the record.
    Control<QLineEdit>(dialog, "name")->setText("Ivan");
    // The sample's zone is 3, and so is that of the row chosen below. Typing 7 first makes the
    // later check for 3 prove that the row really wrote its zone.
    Control<QLineEdit>(dialog, "zone")->setText("7");
    auto* place = Control<QComboBox>(dialog, "place");
    QCOMPARE(place->count(), qz::chart::kPlaceCount);
    place->setCurrentIndex(0);
    QCOMPARE(place->currentText(), QString::fromUtf8("Москва"));
    QCOMPARE(Control<QLineEdit>(dialog, "latDeg")->text(), QString("55"));
    QCOMPARE(Control<QLineEdit>(dialog, "latMin")->text(), QString("45"));
    QCOMPARE(Control<QLineEdit>(dialog, "lonDeg")->text(), QString("37"));
    QCOMPARE(Control<QLineEdit>(dialog, "lonMin")->text(), QString("35"));
    QCOMPARE(Control<QLineEdit>(dialog, "zone")->text(), QString("3"));
    QCOMPARE(Control<QComboBox>(dialog, "northSouth")->currentText(), QString("N"));
    QCOMPARE(Control<QComboBox>(dialog, "eastWest")->currentText(), QString("E"));
    QCOMPARE(Control<QLineEdit>(dialog, "name")->text(), QString("Ivan"));

    // One coordinate now departs from the row, 50 minutes in place of 45. The name is still one of
    // the table, so a single OK is enough and no question about the place is asked.
    Control<QLineEdit>(dialog, "latMin")->setText("50");
    ClickOk(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(doc.m_strName, std::string("Ivan"));
    QCOMPARE(doc.m_strPlace, qz::chart::Utf8ToCp1251("Москва"));
    // Row 0 no longer describes the place once its minutes were edited, so the record keeps the
    // name and the coordinates and drops the row number.
    QCOMPARE(doc.m_natalPlace.nPlaceIndex, -1);
    QCOMPARE(int(doc.m_natalPlace.nLatDeg), 55);
    QCOMPARE(int(doc.m_natalPlace.nLatMin), 50);
    QCOMPARE(int(doc.m_natalPlace.nLonDeg), 37);
    QCOMPARE(int(doc.m_natalPlace.nLonMin), 35);
    QCOMPARE(doc.m_natalPlace.fZone, 3.0f);
}

void TestDialogs::chartDialogTypedPlaceKeepsItsName() {
    CQZDoc doc = SampleChart();  // its place is row 18 of the table
    // Taken before the first dialog opens, this snapshot is compared after the first OK, when the
    // dialog has asked its question but must not have written anything.
    const auto before = InputBytes(doc);
    {
        qz::app::CDataEdit dialog(doc, nullptr);
        dialog.show();
        auto* place = Control<QComboBox>(dialog, "place");
        auto* note = Control<QLabel>(dialog, "placeNote");
        QCOMPARE(place->currentIndex(), 18);
        QVERIFY(note->isHidden());
        // A name of the table is no news; one the table lacks is noted at once.
        place->setEditText(QString::fromUtf8("Москва"));
        QVERIFY(note->isHidden());
        place->setEditText(QString::fromUtf8("Новый Город"));
        QVERIFY(!note->isHidden());
        QCOMPARE(note->text(), QString("Not in the place table: the zone and coordinates shown are taken."));
        QVERIFY2(note->toolTip().contains(QString::fromUtf8("Новый Город")), qPrintable(note->toolTip()));
        Control<QLineEdit>(dialog, "latDeg")->setText("12");
        // The longitude minutes and the zone are left alone on purpose. They still hold Kazan's 8
        // and 3, and the message expected below shows them as 101°08′ and zone 3: values carried
        // over from the earlier place are just what the user is asked to confirm.
        Control<QLineEdit>(dialog, "latMin")->setText("34");
        Control<QComboBox>(dialog, "northSouth")->setCurrentIndex(1);
        Control<QLineEdit>(dialog, "lonDeg")->setText("101");
        Control<QComboBox>(dialog, "eastWest")->setCurrentIndex(1);

        // The first OK says that the zone and coordinates shown are the ones taken, and puts the focus
        // on them; nothing is written yet.
        {
            MessageCatcher catcher;
            ClickOk(dialog);
            QCoreApplication::processEvents();
            QVERIFY(catcher.answer.Seen());
            QVERIFY2(
                catcher.text.startsWith(QString::fromUtf8("Place: “Новый Город” is not in the place table")),
                qPrintable(catcher.text));
            QVERIFY2(catcher.text.contains(QString::fromUtf8("zone 3, 12°34′ S, 101°08′ W")),
                     qPrintable(catcher.text));
        }
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.result() != QDialog::Accepted);
        // The focus goes to the zone, the first of the values the message is about, and not to the
        // place name, which is not in error.
        QCOMPARE(dialog.focusWidget(), Control<QLineEdit>(dialog, "zone"));
        QVERIFY(InputBytes(doc) == before);
        // The second takes them.
        ClickOk(dialog);
        // Nothing was edited between the two clicks. Having been asked once, the same name passes,
        // so the question confirms and does not forbid.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(doc.m_strPlace, qz::chart::Utf8ToCp1251("Новый Город"));
    QCOMPARE(doc.m_natalPlace.nPlaceIndex, -1);
    QCOMPARE(int(doc.m_natalPlace.nLatDeg), 12);
    QCOMPARE(int(doc.m_natalPlace.nLatMin), 34);
    QCOMPARE(int(doc.m_natalPlace.bSouth), 1);
    QCOMPARE(int(doc.m_natalPlace.nLonDeg), 101);
    QCOMPARE(int(doc.m_natalPlace.bWest), 1);

    // Opened again, the name stands in the list's edit field with no row chosen, and OK takes it
    // without asking again.
    qz::app::CDataEdit again(doc, nullptr);
    again.show();
    auto* place = Control<QComboBox>(again, "place");
    QCOMPARE(place->currentIndex(), -1);
    QCOMPARE(place->currentText(), QString::fromUtf8("Новый Город"));
    // The typed name lives in the edit field only. It must not be added to the list as a row,
    // since row numbers are matched to the place table.
    QCOMPARE(place->count(), qz::chart::kPlaceCount);
    QVERIFY(Control<QLabel>(again, "placeNote")->isHidden());
    {
        MessageCatcher catcher;
        ClickOk(again);
        QCoreApplication::processEvents();
        // The event loop was turned before this check, so the catcher has had its chance. An
        // unseen answer here means that no box was opened, not that the timer had yet to fire.
        QVERIFY(!catcher.answer.Seen());
    }
    QCOMPARE(again.result(), int(QDialog::Accepted));
}

void TestDialogs::chartDialogShowsRecordAndCancelChangesNothing() {
    CQZDoc doc = SampleChart();
    // The zone is still 3 at this point. Computing with the west flag set turns it into -3, and
    // the dialog must show that as a plain 3, because an unsigned zone at a western longitude
    // means hours west.
    doc.m_natalPlace.bWest = 1;
    qz::chart::ComputeChart(doc);  // a western place's zone is kept negative
    QVERIFY(doc.m_natalPlace.fZone < 0.0f);
    // This comes after the second computation, because the change from 3 to -3 belongs to the
    // computation and must not be blamed on the dialog.
    const auto before = InputBytes(doc);

    qz::app::CDataEdit dialog(doc, nullptr);
    dialog.show();
    QCOMPARE(Control<QLineEdit>(dialog, "zone")->text(), QString("3"));
    QCOMPARE(Control<QLineEdit>(dialog, "name")->text(), QString("Anna"));
    QCOMPARE(Control<QLineEdit>(dialog, "day")->text(), QString("5"));
    QCOMPARE(Control<QComboBox>(dialog, "gender")->currentText(), QString("Female"));
    QCOMPARE(Control<QComboBox>(dialog, "type")->currentText(), QString("EFNJ Actor"));
    QCOMPARE(Control<QPlainTextEdit>(dialog, "notes")->toPlainText(), QString("first line\nsecond line"));
    QCOMPARE(Control<QLineEdit>(dialog, "chartNumber")->text(), QString("77"));

    // The edits cover a typed field, a place row that fills several other fields, and a plain
    // list. If a control wrote straight into the record instead of waiting for OK, the byte
    // comparison at the end would show it.
    Control<QLineEdit>(dialog, "name")->setText("Changed");
    Control<QComboBox>(dialog, "place")->setCurrentIndex(0);
    Control<QComboBox>(dialog, "ayanamsa")->setCurrentIndex(2);
    ClickCancel(dialog);
    // Rejected is also the value a dialog starts with, so this line alone proves little; the
    // unchanged bytes are the real check.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(InputBytes(doc) == before);
}

void TestDialogs::chartDialogChoosesTheEngineAndNode() {
    CQZDoc doc = SampleChart();
    {
        qz::app::CDataEdit dialog(doc, nullptr);
        auto* engine = Control<QComboBox>(dialog, "engine");
        auto* node = Control<QComboBox>(dialog, "node");
        QCOMPARE(engine->currentText(), QString("Classic series"));
        QCOMPARE(engine->itemText(1), QString("Precise"));
        QCOMPARE(node->currentText(), QString("Mean"));
        QCOMPARE(node->itemText(1), QString("True"));
        // The node list follows the engine list at once, without waiting for OK: closed with the
        // classic series, open as soon as the precise engine is chosen.
        QVERIFY(!node->isEnabled());  // the true node is the precise engine's
        engine->setCurrentIndex(1);
        QVERIFY(node->isEnabled());
        node->setCurrentIndex(1);
        dialog.show();
        ClickOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    // The record keeps the list positions, so 1 is the precise engine and, below, 1 is the true
    // node.
    QCOMPARE(doc.m_extension.engine, 1);
    QCOMPARE(doc.m_extension.node, 1);
    {
        // The dialog shows the stored choice; going back to the classic series resets the node.
        qz::app::CDataEdit dialog(doc, nullptr);
        QCOMPARE(Control<QComboBox>(dialog, "engine")->currentIndex(), 1);
        QCOMPARE(Control<QComboBox>(dialog, "node")->currentIndex(), 1);
        Control<QComboBox>(dialog, "engine")->setCurrentIndex(0);
        // The reset happens on the change of engine, before OK. Without it a closed list could
        // still show, and store, the true node together with the classic series.
        QCOMPARE(Control<QComboBox>(dialog, "node")->currentIndex(), 0);
        dialog.show();
        ClickOk(dialog);
    }
    QCOMPARE(doc.m_extension.engine, 0);
    QCOMPARE(doc.m_extension.node, 0);
    // A precise chart outside the engine's reach is refused with a message, the record untouched.
    const EditCase outside = {"precise in AD 5000",
                              {{"year", "5000"}},
                              false,
                              {},
                              "Ephemeris: the precise engine covers 3000 BC to AD 3000."};
    // RunEditCase starts from the plain sample, whose engine is the classic series, so this case
    // sets the engine itself and goes through the same steps by hand.
    CQZDoc precise = SampleChart();
    precise.m_extension.engine = 1;
    const auto before = InputBytes(precise);
    qz::app::CDataEdit dialog(precise, nullptr);
    dialog.show();
    // Year 5000 is a valid date for the dialog, which takes years up to 9999. The refusal can
    // therefore come only from the reach of the precise engine.
    Control<QLineEdit>(dialog, "year")->setText("5000");
    QString message;
    {
        MessageCatcher catcher;
        ClickOk(dialog);
        QCoreApplication::processEvents();
        message = catcher.text;
    }
    QCOMPARE(message, QString::fromUtf8(outside.message));
    QVERIFY(dialog.result() != QDialog::Accepted);
    QVERIFY(InputBytes(precise) == before);
}

void TestDialogs::dialogsTakeAndShowSignedZones() {
    // What is typed at which longitude, the zone east of Greenwich it makes, and what the dialog shows
    // when opened again.
    struct Case {
        const char* zone;
        // This doubles as the position in the east-west list and as the west flag: 0 is east, 1 is
        // west.
        int west;
        float east;
        const char* shown;
        // True is expected where a western longitude has a zone east of Greenwich. The older
        // reading takes western zones as negative and cannot express that, so the chart has to
        // switch to signed zones.
        bool signedZones;
    };
    // An unsigned 5 at a western longitude becomes -5, and so does "-5"; both are shown again as
    // "5". With "+1" the plus sign overrides the longitude, the zone stays 1 and the plus is shown
    // again, because a bare "1" would mean one hour west. At an eastern longitude the sign is
    // taken as typed: "-1" stays -1 and 5.75 needs no plus.
    const Case cases[] = {
        {"+1", 1, 1.0f, "+1", true},    // Madrid
        {"5", 1, -5.0f, "5", false},    // New York, as it was always typed
        {"-5", 1, -5.0f, "5", false},   // the same, signed
        {"-1", 0, -1.0f, "-1", false},  // west of Greenwich at an eastern longitude
        {"5.75", 0, 5.75f, "5.75", false}, {"+12.75", 1, 12.75f, "+12.75", true},  // Chatham
    };
    for (const Case& c : cases) {
        CQZDoc doc = SampleChart();
        {
            qz::app::CDataEdit dialog(doc, nullptr);
            dialog.show();
            Control<QLineEdit>(dialog, "zone")->setText(QString::fromLatin1(c.zone));
            Control<QComboBox>(dialog, "eastWest")->setCurrentIndex(c.west);
            ClickOk(dialog);
            QVERIFY2(dialog.result() == QDialog::Accepted, c.zone);
        }
        qz::chart::ComputeChart(doc);
        // The values are whole hours or quarters, which binary floating point holds exactly, so
        // comparing with == is sound here.
        QVERIFY2(doc.ZoneEast(doc.m_natalPlace) == c.east, c.zone);
        QVERIFY2(doc.m_natal.dZone == c.east, c.zone);
        QVERIFY2(doc.m_extension.signedZones == c.signedZones, c.zone);
        // The transit (New York) keeps its zone.
        QVERIFY2(doc.ZoneEast(doc.m_transitPlace) == -5.0f, c.zone);
        // This second dialog is not shown. It fills its controls when it is built, so their texts
        // can be read at once.
        qz::app::CDataEdit again(doc, nullptr);
        QCOMPARE(Control<QLineEdit>(again, "zone")->text(), QString::fromLatin1(c.shown));
        QCOMPARE(Control<QComboBox>(again, "eastWest")->currentIndex(), c.west);
    }

    // The transit dialog the same way; a Madrid transit makes the chart's zones signed and leaves the
    // birth zone as it was read.
    CQZDoc doc = SampleChart();
    doc.m_natalPlace.bWest = 1;  // Kazan's zone 3 moved west, read as -3
    qz::chart::ComputeChart(doc);
    {
        qz::app::CDataTranEdit dialog(doc, nullptr);
        dialog.show();
        QCOMPARE(Control<QLineEdit>(dialog, "zone")->text(), QString("5"));
        // New York's longitude stays as it is, so "+1" here is an eastern zone at a western
        // longitude, the case that needs signed zones.
        Control<QLineEdit>(dialog, "zone")->setText("+1");
        ClickOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    qz::chart::ComputeChart(doc);
    QVERIFY(doc.m_extension.signedZones);
    QCOMPARE(doc.m_transitPlace.fZone, 1.0f);
    QCOMPARE(doc.m_transit.dZone, 1.0);
    // Switching the chart to signed zones must not turn the birth zone over. It was already held
    // as -3 under the older reading and means the same under the new one.
    QCOMPARE(doc.m_natalPlace.fZone, -3.0f);
    QCOMPARE(doc.FormatTransitPlace(), std::string("40n42 74w00 Zone:1"));

    // Through the buffer Madrid stays Madrid in a chart that reads zones the older way.
    qz::app::ChartBuffer buffer;
    CQZDoc madrid = SampleChart();
    madrid.m_natalPlace = {-1, 40, 25, 3, 42, 1, 0, 0.0f};
    // The zone is set through SetZoneEast because writing 1 into the field alone would, at a
    // western longitude and under the older reading, count as one hour west.
    madrid.SetZoneEast(madrid.m_natalPlace, 1.0);
    qz::chart::ComputeChart(madrid);
    buffer.Store(madrid);
    CQZDoc other = SampleChart();
    // This makes sure that the receiving chart starts under the older reading; otherwise the check
    // that follows would prove nothing.
    QVERIFY(!other.m_extension.signedZones);
    buffer.ApplyToTransit(other);
    qz::chart::ComputeTransit(other);
    QCOMPARE(other.m_transit.dZone, 1.0);
    // The receiving chart may change how it reads zones in order to hold Madrid, but its own birth
    // zone must still come out as 3 hours east.
    QCOMPARE(other.ZoneEast(other.m_natalPlace), 3.0f);
}

void TestDialogs::transitDialogValidatesAndTitlesByType() {
    // The dates go through the same calendar checks as in the chart dialog. The period must be a
    // whole number, so 2.5 is refused and not rounded, while 0 is allowed. A zone of "-1" at New
    // York is already signed, so it means one hour west and is not turned into +1.
    const std::vector<EditCase> cases = {
        {"period 10000001", {{"period", "10000001"}}, false, {}},
        {"period 2.5", {{"period", "2.5"}}, false, {}, "Period: enter a whole number from 0 to 10000000."},
        {"period 0", {{"period", "0"}}, true, [](const CQZDoc& d) { return d.m_dPeriodDays == 0.0; }},
        {"day 32", {{"day", "32"}}, false, {}},
        {"hour 24", {{"hour", "24"}}, false, {}},
        // The sample's transit is in New York: 13 there is west of Greenwich, beyond -12.
        {"zone 13 at a western longitude",
         {{"zone", "13"}},
         false,
         {},
         "Zone: 13 at a western longitude is -13, outside -12..14."},
        {"zone -1",
         {{"zone", "-1"}},
         true,
         [](const CQZDoc& d) { return d.ZoneEast(d.m_transitPlace) == -1.0f; }},
        {"latitude 90", {{"latDeg", "90"}}, false, {}},
        {"31 February",
         {{"day", "31"}, {"month", "2"}},
         false,
         {},
         "Date: 31 February does not exist: "
         "February has 28 days, 29 in a leap year."},
        {"29 February 1900", {{"day", "29"}, {"month", "2"}, {"year", "1900"}}, false, {}},
        {"10 October 1582", {{"day", "10"}, {"month", "10"}, {"year", "1582"}}, false, {}},
    };
    for (const EditCase& c : cases) RunEditCase<qz::app::CDataTranEdit>(c);

    // The transit type names the transit, and is asked afresh on every opening.
    struct TypeCase {
        // The position in the transit type list: 0 is the date-time transit and 1 the solar
        // return.
        int type;
        const char* title;
    };
    // Both types start from a chart that is already named after the solar return. The second case
    // matters most: the list still opens at 0, and OK replaces the old name with the date-time
    // one.
    for (const TypeCase t : {TypeCase{1, "Varshaphal (Solar Return)"}, TypeCase{0, "Date-Time Transit"}}) {
        CQZDoc doc = SampleChart();
        doc.m_strTransitName = "Varshaphal (Solar Return)";
        qz::app::CDataTranEdit dialog(doc, nullptr);
        dialog.show();
        auto* type = Control<QComboBox>(dialog, "transitType");
        QCOMPARE(type->currentIndex(), 0);
        type->setCurrentIndex(t.type);
        ClickOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(doc.m_strTransitName, std::string(t.title));
    }
}

void TestDialogs::transitDialogWritesOnlyTheTransit() {
    CQZDoc doc = SampleChart();
    // A period with a fraction is cut, not rounded: 45.9 is shown as 45, where rounding would give
    // 46. OK then writes 45.0 back, although the field was not touched.
    doc.m_dPeriodDays = 45.9;
    const CQZDoc original = doc;
    qz::app::CDataTranEdit dialog(doc, nullptr);
    dialog.show();
    QCOMPARE(Control<QLineEdit>(dialog, "period")->text(), QString("45"));
    QCOMPARE(Control<QLineEdit>(dialog, "year")->text(), QString("2001"));
    auto* place = Control<QComboBox>(dialog, "place");
    QCOMPARE(place->currentIndex(), -1);
    QCOMPARE(place->currentText(), QString("New York"));
    QCOMPARE(Control<QComboBox>(dialog, "eastWest")->currentText(), QString("W"));

    // The row overwrites New York's name, coordinates, hemisphere and zone in one go. The west
    // flag checked below would stay 1 if only the numbers were replaced.
    place->setCurrentIndex(2);
    Control<QLineEdit>(dialog, "minute")->setText("30");
    ClickOk(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(doc.m_strTransitPlace, qz::chart::Utf8ToCp1251("Владивосток"));
    // The transit dialog leaves -1 here even for a row whose values were not edited. The name and
    // the coordinates identify the place.
    QCOMPARE(doc.m_transitPlace.nPlaceIndex, -1);
    QCOMPARE(int(doc.m_transitPlace.nLatDeg), 43);
    QCOMPARE(int(doc.m_transitPlace.nLonMin), 54);
    QCOMPARE(int(doc.m_transitPlace.bWest), 0);
    QCOMPARE(doc.m_transitPlace.fZone, 10.0f);
    QCOMPARE(doc.m_transit.nMinute, 30);
    // This is the 45.9 set at the start, after passing through the period field as 45.
    QCOMPARE(doc.m_dPeriodDays, 45.0);
    // The natal data stay as they were.
    QCOMPARE(doc.m_natal.nMinute, original.m_natal.nMinute);
    QCOMPARE(doc.m_natal.nYear, original.m_natal.nYear);
    QCOMPARE(doc.m_strPlace, original.m_strPlace);
    QCOMPARE(doc.m_natalPlace.nPlaceIndex, original.m_natalPlace.nPlaceIndex);
    QCOMPARE(doc.m_strName, original.m_strName);
}

void TestDialogs::currentTransitTakesTheDefaultPlaceAndTheClock() {
    // The computer is set to New York; a chart reads the clock of its own place.
    const QByteArray oldTz = qgetenv("TZ");
    // The C library reads TZ again only when told to, hence the tzset call after each change. New
    // York differs from each clock expected for the default place and for Moscow, so code that
    // used the computer's local time by mistake would fail.
    qputenv("TZ", "America/New_York");
    tzset();
    const std::time_t now = 1700000000;  // 14 November 2023, 22:13:20 universal time
    // Day 40587 of the modified Julian count is 1 January 1970. The instant is 19675 whole days
    // and 80000 seconds later, 80000 seconds being 22:13:20, so the sum is about 60262.926.
    const double utcMjd = 40587.0 + static_cast<double>(now) / 86400.0;
    struct Reading {
        int year, month, day, hour, minute, second;
    };
    // The era is compared as well, so a year that is right but still marked BC is not taken for
    // the right date.
    const auto reads = [](const qz::chart::MomentData& m, Reading r) {
        return m.nYear == r.year && m.nMonth == r.month && m.nDay == r.day && m.nHour == r.hour &&
               m.nMinute == r.minute && m.nSecond == r.second && m.nEra == 0;
    };

    // A new chart: the default place's clock, zone 10, whatever the computer's zone.
    CQZDoc fresh;
    fresh.NewDocumentAt(now);
    // 22:13:20 universal time plus 10 hours passes midnight and gives 08:13:20 on the 15th. New
    // York's clock would read 17:13:20 on the 14th.
    QVERIFY(reads(fresh.m_natal, {2023, 11, 15, 8, 13, 20}));
    QCOMPARE(fresh.m_natalPlace.fZone, 10.0f);
    QCOMPARE(fresh.m_strPlace, std::string("Vladivostok"));
    // The computed day number is in local time, so the zone is taken off as a fraction of a day
    // before it is compared. The tolerance of 1e-6 day is a little under a tenth of a second.
    QVERIFY(std::fabs(fresh.m_natal.dMjd - fresh.m_natal.dZone / 24.0 - utcMjd) < 1e-6);
    QVERIFY(reads(fresh.m_transit, {2023, 11, 15, 8, 13, 20}));
    // At other home places their own zones: a row of the table, and a western place typed by hand.
    qz::chart::HomePlace moscow;
    qz::chart::ApplyPlaceRow(0, moscow.place);
    // ApplyPlaceRow receives only the place data and cannot fill in the name, so it is set
    // separately.
    moscow.name = qz::chart::Utf8ToCp1251("Москва");
    fresh.NewDocumentAt(now, moscow);
    QVERIFY(reads(fresh.m_natal, {2023, 11, 15, 1, 13, 20}));
    QCOMPARE(fresh.m_natalPlace.nPlaceIndex, 0);
    QCOMPARE(fresh.m_strPlace, moscow.name);
    QCOMPARE(fresh.m_strTransitPlace, moscow.name);
    // The zone is given as -5, already in signed form for a western place. 22:13:20 less 5 hours
    // is 17:13:20, still on the 14th.
    const qz::chart::HomePlace newYork{{-1, 40, 42, 74, 0, 1, 0, -5.0f}, "New York"};
    fresh.NewDocumentAt(now, newYork);
    QVERIFY(reads(fresh.m_natal, {2023, 11, 14, 17, 13, 20}));
    QCOMPARE(fresh.ZoneEast(fresh.m_natalPlace), -5.0f);
    QVERIFY(std::fabs(fresh.m_natal.dMjd - fresh.m_natal.dZone / 24.0 - utcMjd) < 1e-6);

    // Current Transit: the present instant at the home place, read as the transit's clock; its DST and
    // clock settings stay and still give the same instant.
    struct TransitCase {
        int dst, lmt;
        Reading reading;
    };
    // Daylight saving adds an hour to 08:13:20. With local mean time the longitude replaces the
    // zone: 22:13:20 plus 8:47:36 is 07:00:56 on the next day. The third case has daylight saving
    // on as well, yet no hour is added, as the expected 7 and not 8 shows.
    for (const TransitCase c :
         {TransitCase{0, 0, {2023, 11, 15, 8, 13, 20}}, TransitCase{1, 0, {2023, 11, 15, 9, 13, 20}},
          TransitCase{1, 1, {2023, 11, 15, 7, 0, 56}}}) {  // 131°54' E is 8h47m36s
        CQZDoc doc = SampleChart();  // a transit in the western hemisphere, typed by hand
        // The south flag and the BC era are set so that leftovers would show: both must be cleared
        // when the present moment at the home place is written.
        doc.m_transitPlace.bSouth = 1;
        doc.m_transit.nEra = 1;
        doc.m_transit.nDst = c.dst;
        doc.m_transit.nLmt = c.lmt;
        const CQZDoc original = doc;
        qz::app::SetCurrentTransitAt(doc, now);
        QVERIFY2(reads(doc.m_transit, c.reading), qPrintable(QString("dst %1 lmt %2").arg(c.dst).arg(c.lmt)));
        QCOMPARE(doc.m_transit.nDst, c.dst);
        QCOMPARE(doc.m_transit.nLmt, c.lmt);
        const qz::chart::PlaceData& p = doc.m_transitPlace;
        QCOMPARE(p.nPlaceIndex, 2);
        QCOMPARE(int(p.nLatDeg), 43);
        QCOMPARE(int(p.nLatMin), 8);
        QCOMPARE(int(p.nLonDeg), 131);
        QCOMPARE(int(p.nLonMin), 54);
        QCOMPARE(int(p.bSouth), 0);
        QCOMPARE(int(p.bWest), 0);
        QCOMPARE(p.fZone, 10.0f);
        QCOMPARE(doc.m_strTransitPlace, std::string("Vladivostok"));
        QCOMPARE(doc.m_strTransitName, std::string("Current Transit"));
        // The sample's period is 12, so 30 shows that the command sets its own period and does not
        // keep the chart's.
        QCOMPARE(doc.m_dPeriodDays, 30.0);
        // Comparing the memory covers the computed values of the birth moment as well as its date
        // and time. It is done before the transit is computed, so it judges SetCurrentTransitAt
        // alone.
        QVERIFY(std::memcmp(&doc.m_natal, &original.m_natal, sizeof doc.m_natal) == 0);
        QCOMPARE(doc.m_strPlace, original.m_strPlace);
        qz::chart::ComputeTransit(doc);
        QVERIFY(std::fabs(doc.m_transit.dMjd - doc.m_transit.dZone / 24.0 - utcMjd) < 1e-6);
    }
    // At a home place of the user's choice.
    CQZDoc doc = SampleChart();
    // The chart's transit starts in New York again, so the Moscow reading and row number must both
    // come from the home place passed in.
    qz::app::SetCurrentTransitAt(doc, now, moscow);
    QVERIFY(reads(doc.m_transit, {2023, 11, 15, 1, 13, 20}));
    QCOMPARE(doc.m_strTransitPlace, moscow.name);
    QCOMPARE(doc.m_transitPlace.nPlaceIndex, 0);

    // Any clock reading lands in the dialogs' ranges.
    qz::app::SetCurrentTransit(doc);
    // The real clock cannot be predicted, so only bounds are checked, and the exact values are
    // left to the fixed instant above.
    QVERIFY(doc.m_transit.nYear >= 2023 && doc.m_transit.nSecond <= 59);
    // A variable that was not set and one set to an empty string are different states. isNull
    // tells them apart, so each is restored as it was found.
    if (oldTz.isNull()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", oldTz);
    }
    tzset();
}

void TestDialogs::bufferCarriesOneChartIntoAnothersTransit() {
    std::vector<std::string> status;
    // The sink writes into a local vector by reference. It must be removed before this test ends,
    // which the last line does; otherwise a later status message would go to a vector that no
    // longer exists.
    qz::chart::SetStatusSink([&status](const std::string& s) { status.push_back(s); });

    qz::app::ChartBuffer buffer;
    CQZDoc a = SampleChart();
    // Era 1 marks a year BC, so the birth moment becomes 5 March 44 BC. An old date with an era
    // shows whether the buffer carries the era and pads the year to four digits in its message.
    a.m_natal.nEra = 1;
    a.m_natal.nYear = 44;
    qz::chart::ComputeChart(a);
    CQZDoc b;
    b.NewDocumentAt(1600000000);
    const CQZDoc bOriginal = b;

    // Before any chart is stored the buffer offers nothing and changes nothing.
    QVERIFY(buffer.IsEmpty());
    // Applying an empty buffer must do nothing, so the caller need not test IsEmpty first.
    buffer.ApplyToTransit(b);
    QVERIFY(InputBytes(b) == InputBytes(bOriginal));

    // Earlier calls may have reported something through the sink. Clearing it makes the count of
    // one below stand for the Store call alone.
    status.clear();
    const auto aBefore = InputBytes(a);
    buffer.Store(a);
    QVERIFY(!buffer.IsEmpty());
    QVERIFY(InputBytes(a) == aBefore);
    QCOMPARE(status.size(), std::size_t(1));
    // The text is compared to the last blank: two blanks stand before the coordinates here, and
    // one in the transit message below.
    QCOMPARE(status.back(), std::string(" Copy to Bufer: 05.03.0044 BC 14:07:09  55n49 49e08 Zone:3"));

    buffer.ApplyToTransit(b);
    // The buffer copies input only. The computation has to come next, since the day number
    // compared below is its result, and the announcement follows it.
    qz::chart::ComputeTransit(b);
    buffer.AnnounceTransit(b);
    QCOMPARE(status.back(), std::string(" Transit from Bufer: 05.03.0044 BC 14:07:09 55n49 49e08 Zone:3"));
    // The transit is named after the stored chart, its two names joined by a blank.
    QCOMPARE(b.m_strTransitName, std::string("Anna Petrova"));
    QCOMPARE(b.m_dPeriodDays, 30.0);
    // The place name is not carried over. The receiving chart keeps its own transit place name,
    // while the coordinates and the table row, 18, come from the stored chart.
    QCOMPARE(b.m_strTransitPlace, bOriginal.m_strTransitPlace);
    QCOMPARE(b.m_transitPlace.nPlaceIndex, 18);
    QCOMPARE(int(b.m_transitPlace.nLatMin), 49);
    QCOMPARE(b.m_transit.nYear, 44);
    QCOMPARE(b.m_transit.nEra, 1);
    QCOMPARE(b.m_transit.nSecond, 9);
    // Exact equality is expected here, because both sides are worked out from the same date, time
    // and place.
    QCOMPARE(b.m_transit.dMjd, a.m_natal.dMjd);
    QVERIFY(std::memcmp(&b.m_natal, &bOriginal.m_natal, sizeof b.m_natal) == 0);
    QCOMPARE(b.m_strName, bOriginal.m_strName);

    // The buffer keeps its content for the next chart.
    CQZDoc c;
    c.NewDocumentAt(1500000000);
    // The buffer was applied once already. Finding the name again in a third chart shows that
    // applying does not empty it.
    buffer.ApplyToTransit(c);
    QCOMPARE(c.m_strTransitName, std::string("Anna Petrova"));
    qz::chart::SetStatusSink({});
}

void TestDialogs::bufferIntoItsOwnChartGivesTheBirthMoment() {
    qz::app::ChartBuffer buffer;
    CQZDoc a = SampleChart();
    buffer.Store(a);
    // Source and target are the same chart. The natal data must survive the copy into the transit,
    // because they are the side it is compared with below.
    buffer.ApplyToTransit(a);
    qz::chart::ComputeTransit(a);
    for (int body = 0; body < qz::chart::kSpeedBodies; ++body) {
        // The natal longitude comes from ComputeChart and the transit longitude, in chart 0 of the
        // same body, from ComputeTransit. With the same moment and place the two ways must agree
        // for each body that the loop covers.
        const double natal = a.m_bodies[body].dLon;
        const double transit = a.m_bodies[body].aCharts[0].dLon;
        QVERIFY2(std::fabs(natal - transit) < 1e-9, qPrintable(QString("body %1").arg(body)));
    }
}

void TestDialogs::reportWindowSavesWhatItHolds() {
    using Encoding = qz::app::CExtInter::Encoding;
    QTemporaryDir dir;
    const QString path = dir.filePath("report.txt");
    // Code page 1251 letters, a no-break space, "\r\n" line ends, no terminator; a report past the
    // typing limit; an empty one. Untouched, Windows-1251 gives the exact bytes, UTF-8 the same text.
    const std::string cyrillic =
        "Sun in Aries\r\n\r\n" + qz::chart::Utf8ToCp1251("Солнце в Овне") + "\xA0" + "10\r\nend";
    // Each piece is 30 bytes, so the loop stops at 70020, the first multiple not below 70000. That
    // is more than the 60000 characters at which typing is refused, so a long report must neither
    // be cut nor fail to save.
    std::string longReport;
    while (longReport.size() < 70000) longReport += "<p>0123456789 abcdefghij</p>\r\n";
    for (const std::string& text : {cyrillic, longReport, std::string()}) {
        qz::app::CExtInter window(text, nullptr);
        QVERIFY(window.SaveTo(path, nullptr, Encoding::Windows1251));
        QVERIFY(ReadFile(path) == text);
        // Called without an encoding, SaveTo writes UTF-8, which is also the first choice in the
        // file dialog.
        QVERIFY(window.SaveTo(path));
        std::string utf8 = qz::chart::Cp1251ToUtf8(text);
        // Erasing one byte at the place found removes the "\r" and keeps the "\n". The expected
        // UTF-8 file has bare "\n" line ends, while the Windows-1251 one keeps "\r\n".
        for (std::size_t at; (at = utf8.find("\r\n")) != std::string::npos;) utf8.erase(at, 1);
        QVERIFY(ReadFile(path) == utf8);
    }

    // What is typed is what is saved, with the text's own line breaks, however the window wraps it.
    qz::app::CExtInter window(cyrillic, nullptr);
    // The narrow window makes the 200 letters typed below run over several lines on the screen.
    // Those wraps are display only and must not turn up as line breaks in the file.
    window.resize(400, 300);
    window.show();
    auto* edit = Control<QPlainTextEdit>(window, "report");
    QCOMPARE(edit->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, " of the report, typed, " + QString(200, 'w'));
    QTest::keyClick(edit, Qt::Key_Return);
    // The Cyrillic word goes through TypeText because keyClicks takes ASCII characters only.
    TypeText(edit, QString::fromUtf8("Луна"));
    const std::string typedUtf8 =
        "Sun in Aries\n\nСолнце в Овне\xC2\xA0"
        "10\nend of the report, typed, " +
        std::string(200, 'w') + "\nЛуна";
    // The expected text still has the no-break space, C2 A0 in UTF-8, after the report was edited.
    // QPlainTextEdit::toPlainText gives a plain blank for it, so the save has to get its text in
    // another way.
    QVERIFY(window.SaveTo(path));
    QCOMPARE(ReadFile(path), typedUtf8);
    QVERIFY(window.SaveTo(path, nullptr, Encoding::Windows1251));
    // The Return that was typed is saved as "\r\n" here, although the editor holds a mere block
    // break and the UTF-8 file had "\n".
    QCOMPARE(ReadFile(path), cyrillic + " of the report, typed, " + std::string(200, 'w') + "\r\n" +
                                 qz::chart::Utf8ToCp1251("Луна"));
    QVERIFY(window.FitsWindows1251());
    // A character Windows-1251 lacks is said before it becomes '?'.
    TypeText(edit, QString::fromUtf8(" ☉"));
    // This query lets the window warn before saving. SavedBytes itself does not refuse: it puts
    // '?' for the sun sign, while UTF-8 keeps it as E2 98 89.
    QVERIFY(!window.FitsWindows1251());
    QVERIFY(window.SavedBytes(Encoding::Windows1251).ends_with(" ?"));
    QVERIFY(window.SavedBytes(Encoding::Utf8).ends_with(" \xE2\x98\x89"));
    // Typed back as it was, the report saves its exact bytes again.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QVERIFY(window.SavedBytes(Encoding::Windows1251).empty());
    // The editor is given "\n" line ends, as it would hold them, and the "\r\n" of the original
    // must come back on saving.
    edit->setPlainText(QString::fromStdString(qz::chart::Cp1251ToUtf8(cyrillic)).replace("\r\n", "\n"));
    QVERIFY(window.SavedBytes(Encoding::Windows1251) == cyrillic);

    QString error;
    // The folder is not created on the way. The save returns false and fills in the error text,
    // which names the file so that the user knows which one failed.
    QVERIFY(!window.SaveTo(dir.filePath("missing/folder/r.txt"), &error));
    QVERIFY(error.contains("r.txt"));
}

void TestDialogs::reportWindowSaveAsksForTheFileAndEncoding() {
    QTemporaryDir dir;
    const std::string text = "Basic Info\r\nLagna\r\n";
    qz::app::CExtInter window(text, nullptr);
    window.show();
    auto* save = Control<QPushButton>(window, "save");

    // Cancelling the file dialog writes nothing; the encodings are offered, UTF-8 first.
    {
        QString proposed;
        QStringList filters;
        QString chosen;
        // The lambda writes to locals by reference. That is sound because the click does not
        // return until the file dialog has closed, so they are still in scope when it runs.
        ModalAnswer answer([&](QWidget* w) {
            auto* files = qobject_cast<QFileDialog*>(w);
            if (!files) return;
            proposed = QFileInfo(files->selectedFiles().value(0)).fileName();
            filters = files->nameFilters();
            chosen = files->selectedNameFilter();
            // The dialog is pointed at the temporary folder before it is cancelled, so that a file
            // written by mistake would land there and be found by the check for an empty folder.
            files->setDirectory(dir.path());
            files->reject();
        });
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(answer.Seen());
        QCOMPARE(proposed, QString("interpre.txt"));
        QCOMPARE(filters,
                 QStringList({"Text Files, UTF-8 (*.txt)", "Text Files, Windows-1251 with CR LF (*.txt)"}));
        QCOMPARE(chosen, filters.first());
    }
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // A name without extension gets ".txt"; the encoding is the chosen file type's; the window stays.
    struct SaveCase {
        const char* name;
        // The position in the list of file types: 0 is UTF-8 with "\n", 1 is Windows-1251 with
        // "\r\n".
        int filter;
        std::string bytes;
    };
    for (const SaveCase& c : {SaveCase{"chart1", 1, text}, SaveCase{"chart2", 0, "Basic Info\nLagna\n"}}) {
        ModalAnswer answer([&dir, &c](QWidget* w) {
            if (auto* files = qobject_cast<QFileDialog*>(w)) {
                files->setDirectory(dir.path());
                files->selectNameFilter(files->nameFilters().value(c.filter));
                files->selectFile(dir.filePath(c.name));
                // QFileDialog::accept is protected, while the same function in QDialog is public.
                // Calling it through the base class still runs the file dialog's own version,
                // since it is virtual.
                static_cast<QDialog*>(files)->accept();  // as the dialog's Save button does
            }
        });
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(answer.Seen());
        // The name was given as "chart1" and is read back as "chart1.txt", so this one line checks
        // both the added extension and the encoding.
        QVERIFY(ReadFile(dir.filePath(QString(c.name) + ".txt")) == c.bytes);
    }
    QVERIFY(window.isVisible());

    // The HTML reports save their source under an HTML name.
    qz::app::CExtInter html("<h3>Title</h3>\r\n<p>Text", nullptr, qz::app::CExtInter::Kind::Html);
    html.show();
    QString proposed;
    ModalAnswer answer([&proposed](QWidget* w) {
        if (auto* files = qobject_cast<QFileDialog*>(w)) {
            proposed = QFileInfo(files->selectedFiles().value(0)).fileName();
            files->reject();
        }
    });
    QTest::mouseClick(Control<QPushButton>(html, "save"), Qt::LeftButton);
    QVERIFY(answer.Seen());
    QCOMPARE(proposed, QString("interpre.html"));
}

void TestDialogs::reportWindowShowsHtmlRendered() {
    using Encoding = qz::app::CExtInter::Encoding;
    const std::string source =
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
        "charset=windows-1251\"></head><body><h3>" +
        qz::chart::Utf8ToCp1251("Лагна") + "</h3>\r\n<p>First <b>bold</b></body></html>";
    qz::app::CExtInter window(source, nullptr, qz::app::CExtInter::Kind::Html);
    window.show();
    // An HTML report has no plain editor. The browser that replaces it carries the same object
    // name, "report", so a lookup must ask for the right type.
    QVERIFY(window.findChild<QPlainTextEdit*>() == nullptr);
    auto* browser = Control<QTextBrowser>(window, "report");
    QVERIFY(browser->isReadOnly());
    const QString shown = browser->toPlainText();
    // "First bold" is found as running text although the source has a tag between the two words,
    // which shows that the markup was rendered and not just displayed.
    QVERIFY2(shown.contains(QString::fromUtf8("Лагна")) && shown.contains("First bold"), qPrintable(shown));
    QVERIFY(!shown.contains("<h3>"));
    // Save keeps the source: as it is in Windows-1251, saying UTF-8 in UTF-8.
    QVERIFY(window.SavedBytes(Encoding::Windows1251) == source);
    // Three things change together in the UTF-8 version: the letters, the character set named in
    // the header and the line ends. If the header went on saying windows-1251, a browser would
    // show the Cyrillic text wrongly.
    const std::string utf8 = window.SavedBytes(Encoding::Utf8);
    QVERIFY2(utf8.find("charset=utf-8\"") != std::string::npos, utf8.c_str());
    QVERIFY(utf8.find("<h3>Лагна</h3>\n<p>First <b>bold</b>") != std::string::npos);
}

void TestDialogs::reportWindowFindsAndPrints() {
    const std::string text =
        "Sun in Aries\r\n" + qz::chart::Utf8ToCp1251("Солнце в Овне") + "\r\nsun again\r\n";
    qz::app::CExtInter window(text, nullptr);
    window.show();
    // QApplication::focusWidget gives null while no window of the program is active, so the focus
    // checks below need this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* edit = Control<QPlainTextEdit>(window, "report");
    auto* bar = Control<QWidget>(window, "findBar");
    QVERIFY(bar->isHidden());
    // Ctrl+F opens the find line; Enter finds, in any case, round from the end; it does not close the
    // window.
    QTest::keyClick(edit, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(!bar->isHidden());
    auto* find = Control<QLineEdit>(window, "findText");
    QCOMPARE(QApplication::focusWidget(), find);
    QTest::keyClicks(find, "SUN");
    QTest::keyClick(find, Qt::Key_Return);
    QVERIFY(window.isVisible());
    QCOMPARE(edit->textCursor().selectedText(), QString("Sun"));
    QCOMPARE(edit->textCursor().blockNumber(), 0);
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(edit->textCursor().selectedText(), QString("sun"));
    // The Cyrillic line is block 1, so the second match is in block 2. The next Enter goes round
    // from there to block 0, and Shift+Enter then goes backwards, from block 0 round to block 2
    // again.
    QCOMPARE(edit->textCursor().blockNumber(), 2);
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(edit->textCursor().blockNumber(), 0);
    QTest::keyClick(find, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(edit->textCursor().blockNumber(), 2);
    // FindText runs the same search without the keyboard. The cursor is below the Cyrillic line
    // now, so finding "Овне" takes both going round from the end and ignoring the case of Cyrillic
    // letters.
    QVERIFY(window.FindText(QString::fromUtf8("овне")));
    QCOMPARE(edit->textCursor().selectedText(), QString::fromUtf8("Овне"));
    QVERIFY(!window.FindText("Moon"));
    QCOMPARE(Control<QLabel>(window, "findNote")->text(), QString("Not found"));
    // Escape closes the line, not the window.
    QTest::keyClick(find, Qt::Key_Escape);
    QVERIFY(bar->isHidden());
    QVERIFY(window.isVisible());

    // Print writes the text as the window holds it.
    QTemporaryDir dir;
    // Output goes to a PDF file, so the test needs no printer. Only the file's header and a
    // minimum size are checked, as the page content is not plain text to compare.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("report.pdf"));
    window.PrintTo(printer);
    const std::string pdf = ReadFile(dir.filePath("report.pdf"));
    QVERIFY(pdf.starts_with("%PDF") && pdf.size() > 1000);
}

void TestDialogs::reportWindowLimitsOnlyWhatIsTyped() {
    struct LimitCase {
        int reportChars;
        // Says whether at least one of the two typed letters may go in, not whether both do.
        bool typingAccepted;
    };
    for (const LimitCase c :
         {LimitCase{100, true}, LimitCase{59999, true}, LimitCase{60000, false}, LimitCase{70000, false}}) {
        // The text is one line of a single letter, so characters, bytes and the length seen in the
        // editor are the same number.
        const std::string text(static_cast<std::size_t>(c.reportChars), 'x');
        qz::app::CExtInter window(text, nullptr);
        window.show();
        auto* edit = Control<QPlainTextEdit>(window, "report");
        QCOMPARE(edit->toPlainText().size(), c.reportChars);  // shown whole
        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, "ab");
        // Typing fills the text up to 60000 characters and no further. From 100 both letters go
        // in, giving 102; from 59999 only the first fits, giving 60000; from 60000 and 70000
        // nothing is added, and the longer report is not cut back.
        const int expected = c.reportChars + (c.typingAccepted ? std::min(2, 60000 - c.reportChars) : 0);
        QVERIFY2(edit->toPlainText().size() == expected, qPrintable(QString::number(c.reportChars)));
    }
}

void TestDialogs::aboutBoxAndPicture() {
    qz::app::AboutDialog about(nullptr);
    QCOMPARE(about.windowTitle(), QString("About QZ"));
    QStringList texts;
    for (QLabel* label : about.findChildren<QLabel*>()) texts << label->text();
    // The texts are joined because the version may be part of a longer label. The next check asks
    // for a label that consists of exactly that line.
    QVERIFY(texts.join('\n').contains("Version 7.0"));
    QVERIFY(texts.contains("Vedic Astrology Expert System"));
    QVERIFY(!Control<QLabel>(about, "icon")->pixmap().isNull());

    const QImage picture = qz::app::GaneshaPicture().toImage();
    QCOMPARE(picture.size(), QSize(150, 200));
    // The figure is drawn: the centre of the picture is not the background.
    QVERIFY(picture.pixelColor(75, 70) != picture.pixelColor(2, 2));

    qz::app::CExtInter window("text", nullptr);
    QCOMPARE(window.windowTitle(), QString("Interpretations of the Chart"));
    // QFontInfo describes the font really in use, not the one asked for, so a fallback to a
    // proportional font would be noticed.
    QVERIFY(QFontInfo(Control<QPlainTextEdit>(window, "report")->font()).fixedPitch());
    QCOMPARE(Control<QLabel>(window, "blessing")->text(), QString("Om Shri\nMahaGanapataye\nNamah"));
}

namespace {

// The control that has the focus, as the dialogs name it: an editable list's line stands for the list.
QString FocusName() {
    // The result is null when no window of the program is active, and the marker returned then
    // makes a lost focus readable in a failed comparison.
    QWidget* w = QApplication::focusWidget();
    if (w == nullptr) return "<none>";
    // In an editable list the focus is on the inner line edit, whose parent is the list. Stepping
    // up gives the name that the test tables use.
    if (auto* list = qobject_cast<QComboBox*>(w->parentWidget())) w = list;
    // The dialog's standard buttons have no object name and go by their text without the mnemonic
    // mark, such as "OK". A button that has a name, such as "whatsThis", keeps it.
    if (auto* button = qobject_cast<QAbstractButton*>(w); button && w->objectName().isEmpty()) {
        return button->text().remove('&');
    }
    return w->objectName();
}

// The mnemonic letter of a text ("&Zone:" -> 'z'), or 0.
QChar Mnemonic(const QString& text) {
    // The loop stops one short of the end, so a lone '&' as the last character is not read as a
    // mnemonic.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            // A doubled '&' stands for the character itself, so both are skipped: "A && &B" gives
            // 'b', not a blank.
            if (text[i + 1] == '&') {
                ++i;
                continue;
            }
            // Mnemonics ignore case, so the letter is put in lower case. Otherwise 'Z' and 'z'
            // would pass as two different ones in the test for repeats.
            return text[i + 1].toLower();
        }
    }
    return QChar();
}

}  // namespace

void TestDialogs::tabWalksEveryControlInOrder() {
    CQZDoc doc = SampleChart();
    doc.m_strNotes = "notes";
    {
        qz::app::CDataEdit dialog(doc, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        Control<QLineEdit>(dialog, "name")->setFocus();
        QStringList order{FocusName()};
        // The list below has 27 fields, so 40 steps leave room for the buttons after them. The
        // loop ends early when the focus is back where it started, and the limit stops it if that
        // does not happen.
        for (int i = 0; i < 40; ++i) {
            // The key goes to whatever holds the focus at that moment, as it would from a real
            // keyboard. Sending it to the dialog each time would not test how each control handles
            // Tab.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << FocusName();
            if (order.last() == order.first()) break;
        }
        // The node list is closed with the classic engine; Tab leaves the notes without typing a tab.
        const QStringList fields{"name",     "secondName", "day",        "month",   "year",   "era",
                                 "hour",     "minute",     "second",     "country", "place",  "zone",
                                 "latDeg",   "latMin",     "northSouth", "lonDeg",  "lonMin", "eastWest",
                                 "dst",      "clock",      "gender",     "type",    "notes",  "ayanamsa",
                                 "yearType", "engine",     "chartNumber"};
        QCOMPARE(order.mid(0, fields.size()), fields);
        // This takes what lies between the last field and the repeated first name. The buttons are
        // checked without regard to order, because a dialog button box arranges them by the
        // platform's custom.
        const QStringList buttons = order.mid(fields.size(), order.size() - fields.size() - 1);
        QVERIFY2(buttons.contains("OK") && buttons.contains("Cancel") && buttons.contains("whatsThis"),
                 qPrintable(buttons.join(' ')));
        QCOMPARE(order.last(), QString("name"));  // round to the first control
        // A text field takes Tab as a character by default. The unchanged notes show that here it
        // moves the focus instead.
        QCOMPARE(Control<QPlainTextEdit>(dialog, "notes")->toPlainText(), QString("notes"));
    }
    qz::app::CDataTranEdit dialog(doc, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    Control<QLineEdit>(dialog, "day")->setFocus();
    QStringList order{FocusName()};
    // There are 20 fields and 24 steps, and only the first 20 names are compared, so the walk need
    // not come round to its start.
    for (int i = 0; i < 24; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << FocusName();
    }
    const QStringList fields{"day",    "month",    "year", "era",    "hour",        "minute",     "second",
                             "region", "place",    "zone", "latDeg", "latMin",      "northSouth", "lonDeg",
                             "lonMin", "eastWest", "dst",  "clock",  "transitType", "period"};
    QCOMPARE(order.mid(0, fields.size()), fields);
}

void TestDialogs::mnemonicsAreUniqueAndReachTheirControls() {
    CQZDoc doc = SampleChart();
    // The dialogs are built without a parent, so nothing else deletes them; the unique pointers do
    // so at the end of the test.
    std::vector<std::unique_ptr<QDialog>> dialogs;
    dialogs.push_back(std::make_unique<qz::app::CDataEdit>(doc, nullptr));
    dialogs.push_back(std::make_unique<qz::app::CDataTranEdit>(doc, nullptr));
    dialogs.push_back(std::make_unique<qz::app::HomePlaceDialog>(nullptr));
    dialogs.push_back(std::make_unique<qz::app::OptionsDialog>(nullptr));
    dialogs.push_back(std::make_unique<qz::app::CExtInter>("text", nullptr));
    for (const auto& dialog : dialogs) {
        QStringList texts;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            // Every label that names a control has a mnemonic that moves to it.
            if (label->buddy() != nullptr || label->text().endsWith(':')) {
                QVERIFY2(!Mnemonic(label->text()).isNull() && label->buddy(), qPrintable(label->text()));
                texts << label->text();
            }
        }
        for (QGroupBox* group : dialog->findChildren<QGroupBox*>()) {
            if (!Mnemonic(group->title()).isNull()) {
                texts << group->title();
                continue;
            }
            // A group without one holds labels of its own that have them.
            const QList<QLabel*> labels = group->findChildren<QLabel*>();
            QVERIFY2(std::any_of(labels.begin(), labels.end(),
                                 [](QLabel* l) { return !Mnemonic(l->text()).isNull(); }),
                     qPrintable(group->title()));
        }
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            // Buttons without a mnemonic are allowed. Those that have one join the same list as
            // labels and groups, since Alt with a letter that two of them share would no longer
            // lead to one control.
            if (!Mnemonic(button->text()).isNull()) texts << button->text();
        }
        // The set starts anew for each dialog, so a letter may be used again in another window.
        QSet<QChar> seen;
        for (const QString& t : texts) {
            const QChar m = Mnemonic(t);
            QVERIFY2(!seen.contains(m), qPrintable(dialog->windowTitle() + ": " + t + " repeats " + m));
            seen.insert(m);
        }
    }
    // Alt and the letter move the focus.
    qz::app::CDataEdit dialog(doc, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    struct KeyCase {
        Qt::Key key;
        const char* control;
    };
    // The letter is often not the first of the control's name: T leads to the notes, U to the
    // chart number and G to the longitude degrees. A change to a label's mnemonic has to be made
    // here as well.
    for (const KeyCase k :
         {KeyCase{Qt::Key_Z, "zone"}, KeyCase{Qt::Key_T, "notes"}, KeyCase{Qt::Key_U, "chartNumber"},
          KeyCase{Qt::Key_G, "lonDeg"}, KeyCase{Qt::Key_N, "name"}, KeyCase{Qt::Key_D, "day"}}) {
        QTest::keyClick(&dialog, k.key, Qt::AltModifier);
        QCOMPARE(FocusName(), QString(k.control));
    }
}

void TestDialogs::everyDialogControlHasWhatsThis() {
    CQZDoc doc = SampleChart();
    std::vector<std::unique_ptr<QDialog>> dialogs;
    dialogs.push_back(std::make_unique<qz::app::CDataEdit>(doc, nullptr));
    dialogs.push_back(std::make_unique<qz::app::CDataTranEdit>(doc, nullptr));
    dialogs.push_back(std::make_unique<qz::app::HomePlaceDialog>(nullptr));
    dialogs.push_back(std::make_unique<qz::app::OptionsDialog>(nullptr));
    dialogs.push_back(std::make_unique<qz::app::AboutDialog>(nullptr));
    dialogs.push_back(std::make_unique<qz::app::CExtInter>("text", nullptr));
    dialogs.push_back(
        std::make_unique<qz::app::CExtInter>("<b>html</b>", nullptr, qz::app::CExtInter::Kind::Html));
    for (const auto& dialog : dialogs) {
        int controls = 0;
        for (QWidget* w : dialog->findChildren<QWidget*>()) {
            // What cannot take the focus needs no help text. Widgets whose window is another one
            // are left out too: the search goes through nested children and also finds separate
            // windows owned by a control, such as the drop-down of a list.
            if (w->focusPolicy() == Qt::NoFocus || qobject_cast<QScrollBar*>(w) ||
                w->window() != dialog.get()) {
                continue;
            }
            // The parts of a list or a scrolling box are explained by the control they belong to.
            if (qobject_cast<QComboBox*>(w->parentWidget()) ||
                qobject_cast<QAbstractScrollArea*>(w->parentWidget()))
                continue;
            ++controls;
            QVERIFY2(!w->whatsThis().isEmpty(),
                     qPrintable(dialog->windowTitle() + ": " + w->metaObject()->className() + " " +
                                w->objectName()));
        }
        // Without this a dialog in which the filter above let nothing through would pass with no
        // control examined.
        QVERIFY(controls > 0);
    }
    // Shift+F1 explains the control that has the focus; the button lets a click on a control do so.
    qz::app::CDataEdit dialog(doc, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* zone = Control<QLineEdit>(dialog, "zone");
    zone->setFocus();
    QTest::keyClick(zone, Qt::Key_F1, Qt::ShiftModifier);
    QWidget* popup = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The help popup's class is internal to Qt and has no public header, so it can be
        // recognised only by its class name.
        if (w->isVisible() && QString(w->metaObject()->className()) == "QWhatsThat") popup = w;
    }
    QVERIFY(popup != nullptr);
    popup->close();
    QTest::mouseClick(Control<QToolButton>(dialog, "whatsThis"), Qt::LeftButton);
    QVERIFY(QWhatsThis::inWhatsThisMode());
    // The help mode belongs to the whole application and swallows the next click. It has to be
    // left here so that later tests get their clicks.
    QWhatsThis::leaveWhatsThisMode();
}

void TestDialogs::problemLineNamesTheFirstBadValueAsItIsTyped() {
    CQZDoc doc = SampleChart();
    qz::app::CDataEdit dialog(doc, nullptr);
    dialog.show();
    auto* problem = Control<QLabel>(dialog, "problem");
    // Pending events are processed before each reading of the line, so the test holds whether the
    // dialog refreshes it at once or through the event loop.
    QCoreApplication::processEvents();
    QCOMPARE(problem->text(), QString());
    Control<QLineEdit>(dialog, "month")->setText("2");
    // The sample's month is March, where 30 would be valid. With February typed first, the day
    // completes an impossible date, and the line has to judge the fields together.
    Control<QLineEdit>(dialog, "day")->setText("30");
    QCoreApplication::processEvents();
    QCOMPARE(problem->text(),
             QString("Date: 30 February does not exist: February has 28 days, 29 in a leap year."));
    // Mending the date and spoiling the latitude in one go shows that the line moves on to the
    // next bad value and does not keep the first message.
    Control<QLineEdit>(dialog, "day")->setText("28");
    Control<QLineEdit>(dialog, "latMin")->setText("77");
    QCoreApplication::processEvents();
    QCOMPARE(problem->text(), QString("Latitude minutes: enter a whole number from 0 to 59."));
    Control<QLineEdit>(dialog, "latMin")->setText("7");
    QCoreApplication::processEvents();
    QCOMPARE(problem->text(), QString());
    // Nothing reaches the chart until OK.
    QCOMPARE(doc.m_natal.nMonth, 3);
}

void TestDialogs::numberFieldsRefuseLettersAsTyped() {
    CQZDoc doc = SampleChart();
    qz::app::CDataEdit dialog(doc, nullptr);
    dialog.show();
    struct TypeCase {
        const char* control;
        const char* typed;
        const char* kept;
    };
    // A character that does not fit is dropped and typing goes on, so "1x2" becomes 12 and "-7" in
    // the hour becomes 7. A comma is no decimal mark: "-3,5" turns into "-35". That is far outside
    // the range of zones, yet it stays in the field, since the filter judges the form and the
    // range is checked separately.
    for (const TypeCase c : {TypeCase{"day", "1x2", "12"}, TypeCase{"year", "19a99b9", "1999"},
                             TypeCase{"hour", "-7", "7"}, TypeCase{"zone", "+5.5h", "+5.5"},
                             TypeCase{"zone", "-3,5", "-35"}, TypeCase{"chartNumber", "4x2", "42"}}) {
        auto* edit = Control<QLineEdit>(dialog, c.control);
        edit->clear();
        edit->setFocus();
        // Unlike setText, key clicks go through the field's validator letter by letter. Unfinished
        // input such as a lone "+" must therefore be let through, or "+5.5" could not be typed.
        QTest::keyClicks(edit, c.typed);
        QCOMPARE(edit->text(), QString(c.kept));
    }
}

void TestDialogs::homePlaceDialogKeepsThePlace() {
    QTemporaryDir settingsDir;
    // Settings paths apply to QSettings objects created afterwards, so the redirection comes
    // before the first read of the home place. It stays in force for the rest of the program, and
    // this test is the last one declared.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QSettings().clear();
    // Until one is chosen the home place is Vladivostok.
    qz::chart::HomePlace home = qz::app::HomePlaceSetting();
    QCOMPARE(home.name, std::string("Vladivostok"));
    QCOMPARE(home.place.nPlaceIndex, 2);
    {
        qz::app::HomePlaceDialog dialog(nullptr);
        dialog.show();
        auto* place = Control<QComboBox>(dialog, "place");
        QCOMPARE(place->currentIndex(), 2);
        ClickOk(dialog);  // unchanged: the default's Latin name stays
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    // The list shows this row under its Cyrillic name, but the default is stored as "Vladivostok".
    // Pressing OK without a change must not swap one for the other.
    QCOMPARE(qz::app::HomePlaceSetting().name, std::string("Vladivostok"));
    {
        qz::app::HomePlaceDialog dialog(nullptr);
        dialog.show();
        Control<QComboBox>(dialog, "place")->setCurrentIndex(0);
        ClickOk(dialog);
    }
    home = qz::app::HomePlaceSetting();
    QCOMPARE(home.name, qz::chart::Utf8ToCp1251("Москва"));
    // An unedited row keeps its number here, unlike in the transit dialog, which stores -1 for a
    // row it was given.
    QCOMPARE(home.place.nPlaceIndex, 0);
    QCOMPARE(int(home.place.nLatDeg), 55);
    QCOMPARE(home.place.fZone, 3.0f);
    // A place typed by hand, west of Greenwich: OK asks once about its coordinates, then keeps them.
    {
        qz::app::HomePlaceDialog dialog(nullptr);
        dialog.show();
        Control<QComboBox>(dialog, "place")->setEditText("New York");
        Control<QLineEdit>(dialog, "latDeg")->setText("40");
        Control<QLineEdit>(dialog, "latMin")->setText("42");
        Control<QLineEdit>(dialog, "lonDeg")->setText("74");
        Control<QLineEdit>(dialog, "lonMin")->setText("0");
        Control<QComboBox>(dialog, "eastWest")->setCurrentIndex(1);
        // The zone is typed without a sign next to a western longitude, so it is kept as -5, the
        // form checked below.
        Control<QLineEdit>(dialog, "zone")->setText("5");
        {
            MessageCatcher catcher;
            ClickOk(dialog);
            QCoreApplication::processEvents();
            QVERIFY(catcher.text.contains("is not in the place table"));
        }
        QVERIFY(dialog.result() != QDialog::Accepted);
        // The first OK only asked about the place, so the settings are read after this second
        // click, which accepts the same values.
        ClickOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    home = qz::app::HomePlaceSetting();
    QCOMPARE(home.name, std::string("New York"));
    QCOMPARE(home.place.nPlaceIndex, -1);
    QCOMPARE(int(home.place.bWest), 1);
    QCOMPARE(home.place.fZone, -5.0f);
    // Restore Defaults shows Vladivostok again.
    {
        qz::app::HomePlaceDialog dialog(nullptr);
        dialog.show();
        // The button fills in the fields of the open dialog, and the setting is checked only after
        // the OK that follows. The zone field shows 10 in place of the 5 typed for New York.
        QTest::mouseClick(Control<QPushButton>(dialog, "restoreDefaults"), Qt::LeftButton);
        QCOMPARE(Control<QComboBox>(dialog, "place")->currentIndex(), 2);
        QCOMPARE(Control<QLineEdit>(dialog, "zone")->text(), QString("10"));
        ClickOk(dialog);
    }
    QCOMPARE(qz::app::HomePlaceSetting().name, std::string("Vladivostok"));
    // A damaged setting counts as none.
    QSettings().setValue("HomePlace/latDeg", 95);
    QCOMPARE(qz::app::HomePlaceSetting().name, std::string("Vladivostok"));
    QSettings().clear();
}

// The macro writes a main function that creates the QApplication, without which no widget can be
// made, and then runs the slots. The .moc file is included below because the class with Q_OBJECT
// is defined in this source file and not in a header.
QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
