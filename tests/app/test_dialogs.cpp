// The chart and transit entry dialogs, "Current Transit", the exchange buffer between two charts, the
// report window and the About box.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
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
    doc.m_transit = doc.m_natal;
    doc.m_transit.nYear = 2001;
    doc.m_transitPlace = {-1, 40, 42, 74, 0, 1, 0, 5.0f};
    doc.m_strTransitPlace = "New York";
    doc.m_strTransitName = "Some Transit";
    doc.m_dPeriodDays = 12.0;
    doc.m_strNotes = "first line\r\nsecond line";
    doc.m_nGender = 2;
    doc.m_nPersonType = 5;
    doc.m_nChartNumber = 77;
    qz::chart::ComputeChart(doc);
    return doc;
}

std::vector<std::uint8_t> InputBytes(const CQZDoc& doc) {
    return qz::chart::StoreChart(doc);
}

template <class T>
T* Control(QWidget& dialog, const char* name) {
    T* control = dialog.findChild<T*>(QString::fromLatin1(name));
    if (!control) qFatal("no control %s", name);
    return control;
}

void ClickOk(QDialog& dialog) {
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
    explicit ModalAnswer(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
        timer_.setSingleShot(true);
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            seen_ = true;
            answer_(modal);
        });
        timer_.start();
    }
    ~ModalAnswer() { timer_.stop(); }
    bool Seen() const { return seen_; }

  private:
    std::function<void(QWidget*)> answer_;
    QTimer timer_;
    bool seen_ = false;
};

// Closes the next message box, keeping its text.
struct MessageCatcher {
    QString text;
    ModalAnswer answer{[this](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            text = box->text();
            box->accept();
        }
    }};
};

// One edit of a dialog's controls and whether OK must then pass.
struct EditCase {
    const char* label;
    std::vector<std::pair<const char*, QString>> edits;  // control name, text typed
    bool accepted;
    std::function<bool(const CQZDoc&)> stored;  // checked when accepted
    const char* message = nullptr;              // the message of a rejected value, where checked
};

// Types the edits into a freshly opened dialog, presses OK and checks the outcome: an accepted value is
// in the record; a rejected one leaves the dialog open, names the range, focuses the first bad control
// and leaves the record's input exactly as it was; its message names the field.
template <class Dialog>
void RunEditCase(const EditCase& c) {
    CQZDoc doc = SampleChart();
    const auto before = InputBytes(doc);
    Dialog dialog(doc, nullptr);
    dialog.show();
    QWidget* firstControl = nullptr;
    for (const auto& [name, text] : c.edits) {
        QWidget* w = Control<QWidget>(dialog, name);
        if (!firstControl) firstControl = w;
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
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
        QVERIFY2(dialog.isVisible(), c.label);
        QVERIFY2(dialog.result() != QDialog::Accepted, c.label);
        QVERIFY2(dialog.focusWidget() == firstControl, c.label);
        QVERIFY2(InputBytes(doc) == before, c.label);
        if (c.message) QCOMPARE(message, QString::fromUtf8(c.message));
    }
}

QString Repeat(QChar ch, int n) {
    return QString(n, ch);
}

std::string ReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
    const QByteArray bytes = f.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

class TestDialogs : public QObject {
    Q_OBJECT

  private slots:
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
    void reportWindowSavesTheExactBytes();
    void reportWindowSaveAsksForTheFile();
    void reportWindowLimitsOnlyWhatIsTyped();
    void aboutBoxAndPicture();
};

void TestDialogs::chartDialogValidatesEachControlOnOk() {
    using qz::chart::Utf8ToCp1251;
    const std::vector<EditCase> cases = {
        {"name of 31", {{"name", Repeat('a', 31)}}, false, {}, "Name: at most 30 characters (got 31)."},
        {"second name of 31", {{"secondName", Repeat('b', 31)}}, false, {}},
        {"name of 30 Cyrillic letters",
         {{"name", Repeat(QChar(0x0416), 30)}},
         true,
         [](const CQZDoc& d) { return d.m_strName == std::string(30, '\xC6'); }},
        {"day 0", {{"day", "0"}}, false, {}},
        {"day 32", {{"day", "32"}}, false, {}, "Date: day 32 is outside 1..31."},
        {"day 31 of February",
         {{"day", "31"}, {"month", "2"}},
         true,
         [](const CQZDoc& d) { return d.m_natal.nDay == 31 && d.m_natal.nMonth == 2; }},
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
        {"latitude 90", {{"latDeg", "90"}}, false, {}, "Latitude: degrees 90 is outside 0..89."},
        {"latitude minutes 60", {{"latMin", "60"}}, false, {}},
        {"longitude 180", {{"lonDeg", "180"}}, false, {}},
        {"longitude 179 59",
         {{"lonDeg", "179"}, {"lonMin", "59"}},
         true,
         [](const CQZDoc& d) { return d.m_natalPlace.nLonDeg == 179 && d.m_natalPlace.nLonMin == 59; }},
        {"longitude minutes 60", {{"lonMin", "60"}}, false, {}},
        {"notes of 10001", {{"notes", Repeat('n', 10001)}}, false, {}},
        // A NUL is where a chart text would end: a file holding one would not load.
        {"a NUL in the name",
         {{"name", QStringLiteral("A") + QChar(0) + QStringLiteral("B")}},
         false,
         {},
         "Name: a NUL character at character 2, which no chart text holds."},
        {"notes with line breaks",
         {{"notes", "one\ntwo"}},
         true,
         [](const CQZDoc& d) { return d.m_strNotes == "one\r\ntwo"; }},
        {"chart number empty", {{"chartNumber", ""}}, false, {}, "Chart number: '' is not a whole number."},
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
         "Date: day 40 is outside 1..31."},
    };
    for (const EditCase& c : cases) RunEditCase<qz::app::CDataEdit>(c);
}

void TestDialogs::chartDialogPlaceRowFillsCoordinatesAndEditsSurvive() {
    CQZDoc doc = SampleChart();
    qz::app::CDataEdit dialog(doc, nullptr);
    dialog.show();
    Control<QLineEdit>(dialog, "name")->setText("Ivan");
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

    Control<QLineEdit>(dialog, "latMin")->setText("50");
    ClickOk(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(doc.m_strName, std::string("Ivan"));
    QCOMPARE(doc.m_strPlace, qz::chart::Utf8ToCp1251("Москва"));
    QCOMPARE(doc.m_natalPlace.nPlaceIndex, -1);
    QCOMPARE(int(doc.m_natalPlace.nLatDeg), 55);
    QCOMPARE(int(doc.m_natalPlace.nLatMin), 50);
    QCOMPARE(int(doc.m_natalPlace.nLonDeg), 37);
    QCOMPARE(int(doc.m_natalPlace.nLonMin), 35);
    QCOMPARE(doc.m_natalPlace.fZone, 3.0f);
}

void TestDialogs::chartDialogTypedPlaceKeepsItsName() {
    CQZDoc doc = SampleChart();  // its place is row 18 of the table
    {
        qz::app::CDataEdit dialog(doc, nullptr);
        dialog.show();
        auto* place = Control<QComboBox>(dialog, "place");
        QCOMPARE(place->currentIndex(), 18);
        place->setEditText(QString::fromUtf8("Новый Город"));
        Control<QLineEdit>(dialog, "latDeg")->setText("12");
        Control<QLineEdit>(dialog, "latMin")->setText("34");
        Control<QComboBox>(dialog, "northSouth")->setCurrentIndex(1);
        Control<QLineEdit>(dialog, "lonDeg")->setText("101");
        Control<QComboBox>(dialog, "eastWest")->setCurrentIndex(1);
        ClickOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(doc.m_strPlace, qz::chart::Utf8ToCp1251("Новый Город"));
    QCOMPARE(doc.m_natalPlace.nPlaceIndex, -1);
    QCOMPARE(int(doc.m_natalPlace.nLatDeg), 12);
    QCOMPARE(int(doc.m_natalPlace.nLatMin), 34);
    QCOMPARE(int(doc.m_natalPlace.bSouth), 1);
    QCOMPARE(int(doc.m_natalPlace.nLonDeg), 101);
    QCOMPARE(int(doc.m_natalPlace.bWest), 1);

    // Opened again, the name stands in the list's edit field with no row chosen.
    qz::app::CDataEdit again(doc, nullptr);
    auto* place = Control<QComboBox>(again, "place");
    QCOMPARE(place->currentIndex(), -1);
    QCOMPARE(place->currentText(), QString::fromUtf8("Новый Город"));
    QCOMPARE(place->count(), qz::chart::kPlaceCount);
}

void TestDialogs::chartDialogShowsRecordAndCancelChangesNothing() {
    CQZDoc doc = SampleChart();
    doc.m_natalPlace.bWest = 1;
    qz::chart::ComputeChart(doc);  // a western place's zone is kept negative
    QVERIFY(doc.m_natalPlace.fZone < 0.0f);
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

    Control<QLineEdit>(dialog, "name")->setText("Changed");
    Control<QComboBox>(dialog, "place")->setCurrentIndex(0);
    Control<QComboBox>(dialog, "ayanamsa")->setCurrentIndex(2);
    ClickCancel(dialog);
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
        QVERIFY(!node->isEnabled());  // the true node is the precise engine's
        engine->setCurrentIndex(1);
        QVERIFY(node->isEnabled());
        node->setCurrentIndex(1);
        dialog.show();
        ClickOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(doc.m_extension.engine, 1);
    QCOMPARE(doc.m_extension.node, 1);
    {
        // The dialog shows the stored choice; going back to the classic series resets the node.
        qz::app::CDataEdit dialog(doc, nullptr);
        QCOMPARE(Control<QComboBox>(dialog, "engine")->currentIndex(), 1);
        QCOMPARE(Control<QComboBox>(dialog, "node")->currentIndex(), 1);
        Control<QComboBox>(dialog, "engine")->setCurrentIndex(0);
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
    CQZDoc precise = SampleChart();
    precise.m_extension.engine = 1;
    const auto before = InputBytes(precise);
    qz::app::CDataEdit dialog(precise, nullptr);
    dialog.show();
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
        int west;
        float east;
        const char* shown;
        bool signedZones;
    };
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
        QVERIFY2(doc.ZoneEast(doc.m_natalPlace) == c.east, c.zone);
        QVERIFY2(doc.m_natal.dZone == c.east, c.zone);
        QVERIFY2(doc.m_extension.signedZones == c.signedZones, c.zone);
        // The transit (New York) keeps its zone.
        QVERIFY2(doc.ZoneEast(doc.m_transitPlace) == -5.0f, c.zone);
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
        Control<QLineEdit>(dialog, "zone")->setText("+1");
        ClickOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    qz::chart::ComputeChart(doc);
    QVERIFY(doc.m_extension.signedZones);
    QCOMPARE(doc.m_transitPlace.fZone, 1.0f);
    QCOMPARE(doc.m_transit.dZone, 1.0);
    QCOMPARE(doc.m_natalPlace.fZone, -3.0f);
    QCOMPARE(doc.FormatTransitPlace(), std::string("40n42 74w00 Zone:1"));

    // Through the buffer Madrid stays Madrid in a chart that reads zones the older way.
    qz::app::ChartBuffer buffer;
    CQZDoc madrid = SampleChart();
    madrid.m_natalPlace = {-1, 40, 25, 3, 42, 1, 0, 0.0f};
    madrid.SetZoneEast(madrid.m_natalPlace, 1.0);
    qz::chart::ComputeChart(madrid);
    buffer.Store(madrid);
    CQZDoc other = SampleChart();
    QVERIFY(!other.m_extension.signedZones);
    buffer.ApplyToTransit(other);
    qz::chart::ComputeTransit(other);
    QCOMPARE(other.m_transit.dZone, 1.0);
    QCOMPARE(other.ZoneEast(other.m_natalPlace), 3.0f);
}

void TestDialogs::transitDialogValidatesAndTitlesByType() {
    const std::vector<EditCase> cases = {
        {"period 10000001", {{"period", "10000001"}}, false, {}},
        {"period 2.5", {{"period", "2.5"}}, false, {}, "Period: '2.5' is not a whole number."},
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
        {"day 31 of February",
         {{"day", "31"}, {"month", "2"}},
         true,
         [](const CQZDoc& d) { return d.m_transit.nDay == 31 && d.m_transit.nMonth == 2; }},
    };
    for (const EditCase& c : cases) RunEditCase<qz::app::CDataTranEdit>(c);

    // The transit type names the transit, and is asked afresh on every opening.
    struct TypeCase {
        int type;
        const char* title;
    };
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

    place->setCurrentIndex(2);
    Control<QLineEdit>(dialog, "minute")->setText("30");
    ClickOk(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(doc.m_strTransitPlace, qz::chart::Utf8ToCp1251("Владивосток"));
    QCOMPARE(doc.m_transitPlace.nPlaceIndex, -1);
    QCOMPARE(int(doc.m_transitPlace.nLatDeg), 43);
    QCOMPARE(int(doc.m_transitPlace.nLonMin), 54);
    QCOMPARE(int(doc.m_transitPlace.bWest), 0);
    QCOMPARE(doc.m_transitPlace.fZone, 10.0f);
    QCOMPARE(doc.m_transit.nMinute, 30);
    QCOMPARE(doc.m_dPeriodDays, 45.0);
    // The natal data stay as they were.
    QCOMPARE(doc.m_natal.nMinute, original.m_natal.nMinute);
    QCOMPARE(doc.m_natal.nYear, original.m_natal.nYear);
    QCOMPARE(doc.m_strPlace, original.m_strPlace);
    QCOMPARE(doc.m_natalPlace.nPlaceIndex, original.m_natalPlace.nPlaceIndex);
    QCOMPARE(doc.m_strName, original.m_strName);
}

void TestDialogs::currentTransitTakesTheDefaultPlaceAndTheClock() {
    CQZDoc doc = SampleChart();  // a transit in the western hemisphere, typed by hand
    doc.m_transitPlace.bSouth = 1;
    doc.m_transit.nEra = 1;
    doc.m_transit.nDst = 1;
    doc.m_transit.nLmt = 1;
    const CQZDoc original = doc;
    const std::time_t now = 1700000000;
    std::tm local{};
    localtime_r(&now, &local);

    qz::app::SetCurrentTransitAt(doc, now);
    QCOMPARE(doc.m_transit.nYear, local.tm_year + 1900);
    QCOMPARE(doc.m_transit.nMonth, local.tm_mon + 1);
    QCOMPARE(doc.m_transit.nDay, local.tm_mday);
    QCOMPARE(doc.m_transit.nHour, local.tm_hour);
    QCOMPARE(doc.m_transit.nMinute, local.tm_min);
    QCOMPARE(doc.m_transit.nSecond, local.tm_sec);
    QCOMPARE(doc.m_transit.nEra, 0);
    QCOMPARE(doc.m_transit.nDst, 1);
    QCOMPARE(doc.m_transit.nLmt, 1);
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
    QCOMPARE(doc.m_dPeriodDays, 30.0);
    QVERIFY(std::memcmp(&doc.m_natal, &original.m_natal, sizeof doc.m_natal) == 0);
    QCOMPARE(doc.m_strPlace, original.m_strPlace);

    // Any clock reading lands in the dialogs' ranges.
    qz::app::SetCurrentTransit(doc);
    QVERIFY(doc.m_transit.nYear >= 2023 && doc.m_transit.nSecond <= 59);
}

void TestDialogs::bufferCarriesOneChartIntoAnothersTransit() {
    std::vector<std::string> status;
    qz::chart::SetStatusSink([&status](const std::string& s) { status.push_back(s); });

    qz::app::ChartBuffer buffer;
    CQZDoc a = SampleChart();
    a.m_natal.nEra = 1;
    a.m_natal.nYear = 44;
    qz::chart::ComputeChart(a);
    CQZDoc b;
    b.NewDocumentAt(1600000000);
    const CQZDoc bOriginal = b;

    // Before any chart is stored the buffer offers nothing and changes nothing.
    QVERIFY(buffer.IsEmpty());
    buffer.ApplyToTransit(b);
    QVERIFY(InputBytes(b) == InputBytes(bOriginal));

    status.clear();
    const auto aBefore = InputBytes(a);
    buffer.Store(a);
    QVERIFY(!buffer.IsEmpty());
    QVERIFY(InputBytes(a) == aBefore);
    QCOMPARE(status.size(), std::size_t(1));
    QCOMPARE(status.back(), std::string(" Copy to Bufer: 05.03.0044 BC 14:07:09  55n49 49e08 Zone:3"));

    buffer.ApplyToTransit(b);
    qz::chart::ComputeTransit(b);
    buffer.AnnounceTransit(b);
    QCOMPARE(status.back(), std::string(" Transit from Bufer: 05.03.0044 BC 14:07:09 55n49 49e08 Zone:3"));
    QCOMPARE(b.m_strTransitName, std::string("Anna Petrova"));
    QCOMPARE(b.m_dPeriodDays, 30.0);
    QCOMPARE(b.m_strTransitPlace, bOriginal.m_strTransitPlace);
    QCOMPARE(b.m_transitPlace.nPlaceIndex, 18);
    QCOMPARE(int(b.m_transitPlace.nLatMin), 49);
    QCOMPARE(b.m_transit.nYear, 44);
    QCOMPARE(b.m_transit.nEra, 1);
    QCOMPARE(b.m_transit.nSecond, 9);
    QCOMPARE(b.m_transit.dMjd, a.m_natal.dMjd);
    QVERIFY(std::memcmp(&b.m_natal, &bOriginal.m_natal, sizeof b.m_natal) == 0);
    QCOMPARE(b.m_strName, bOriginal.m_strName);

    // The buffer keeps its content for the next chart.
    CQZDoc c;
    c.NewDocumentAt(1500000000);
    buffer.ApplyToTransit(c);
    QCOMPARE(c.m_strTransitName, std::string("Anna Petrova"));
    qz::chart::SetStatusSink({});
}

void TestDialogs::bufferIntoItsOwnChartGivesTheBirthMoment() {
    qz::app::ChartBuffer buffer;
    CQZDoc a = SampleChart();
    buffer.Store(a);
    buffer.ApplyToTransit(a);
    qz::chart::ComputeTransit(a);
    for (int body = 0; body < qz::chart::kSpeedBodies; ++body) {
        const double natal = a.m_bodies[body].dLon;
        const double transit = a.m_bodies[body].aCharts[0].dLon;
        QVERIFY2(std::fabs(natal - transit) < 1e-9, qPrintable(QString("body %1").arg(body)));
    }
}

void TestDialogs::reportWindowSavesTheExactBytes() {
    QTemporaryDir dir;
    // Code page 1251 letters, "\r\n" line ends, no terminator; and a report past the typing limit.
    const std::string cyrillic =
        "Sun in Aries\r\n\r\n" + qz::chart::Utf8ToCp1251("Солнце в Овне") + "\r\nend";
    std::string longReport;
    while (longReport.size() < 70000) longReport += "<p>0123456789 abcdefghij</p>\r\n";
    for (const std::string& text : {cyrillic, longReport, std::string()}) {
        qz::app::CExtInter window(text, nullptr);
        // What is typed into the window is not part of the saved report.
        Control<QPlainTextEdit>(window, "report")->setPlainText("typed over");
        const QString path = dir.filePath("report.txt");
        QVERIFY(window.SaveTo(path));
        QVERIFY(ReadFile(path) == text);
    }
    qz::app::CExtInter window(cyrillic, nullptr);
    QString error;
    QVERIFY(!window.SaveTo(dir.filePath("missing/folder/r.txt"), &error));
    QVERIFY(error.contains("r.txt"));
    // A read-only file is not saved over.
    const QString readOnly = dir.filePath("read-only.txt");
    {
        QFile f(readOnly);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QVERIFY(!window.SaveTo(readOnly, &error));
    QVERIFY2(error.endsWith("the file is read-only (mode 0444)"), qPrintable(error));
    QVERIFY(ReadFile(readOnly) == "kept");
}

void TestDialogs::reportWindowSaveAsksForTheFile() {
    QTemporaryDir dir;
    const std::string text = "Basic Info\r\nLagna\r\n";
    qz::app::CExtInter window(text, nullptr);
    window.show();
    auto* save = Control<QPushButton>(window, "save");

    // Cancelling the file dialog writes nothing.
    {
        QString proposed;
        ModalAnswer answer([&proposed, &dir](QWidget* w) {
            auto* files = qobject_cast<QFileDialog*>(w);
            if (!files) return;
            proposed = QFileInfo(files->selectedFiles().value(0)).fileName();
            files->setDirectory(dir.path());
            files->reject();
        });
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(answer.Seen());
        QCOMPARE(proposed, QString("interpre.txt"));
    }
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // A name without extension gets ".txt"; the window stays open.
    {
        ModalAnswer answer([&dir](QWidget* w) {
            if (auto* files = qobject_cast<QFileDialog*>(w)) {
                files->setDirectory(dir.path());
                files->selectFile(dir.filePath("chart1"));
                static_cast<QDialog*>(files)->accept();  // as the dialog's Save button does
            }
        });
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(answer.Seen());
    }
    QVERIFY(ReadFile(dir.filePath("chart1.txt")) == text);
    QVERIFY(window.isVisible());
}

void TestDialogs::reportWindowLimitsOnlyWhatIsTyped() {
    struct LimitCase {
        int reportChars;
        bool typingAccepted;
    };
    for (const LimitCase c :
         {LimitCase{100, true}, LimitCase{59999, true}, LimitCase{60000, false}, LimitCase{70000, false}}) {
        const std::string text(static_cast<std::size_t>(c.reportChars), 'x');
        qz::app::CExtInter window(text, nullptr);
        window.show();
        auto* edit = Control<QPlainTextEdit>(window, "report");
        QCOMPARE(edit->toPlainText().size(), c.reportChars);  // shown whole
        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, "ab");
        const int expected = c.reportChars + (c.typingAccepted ? std::min(2, 60000 - c.reportChars) : 0);
        QVERIFY2(edit->toPlainText().size() == expected, qPrintable(QString::number(c.reportChars)));
    }
}

void TestDialogs::aboutBoxAndPicture() {
    qz::app::AboutDialog about(nullptr);
    QCOMPARE(about.windowTitle(), QString("About QZ"));
    QStringList texts;
    for (QLabel* label : about.findChildren<QLabel*>()) texts << label->text();
    QVERIFY(texts.join('\n').contains("Version 7.0"));
    QVERIFY(texts.contains("Vedic Astrology Expert System"));
    QVERIFY(!Control<QLabel>(about, "icon")->pixmap().isNull());

    const QImage picture = qz::app::GaneshaPicture().toImage();
    QCOMPARE(picture.size(), QSize(150, 200));
    // The figure is drawn: the centre of the picture is not the background.
    QVERIFY(picture.pixelColor(75, 70) != picture.pixelColor(2, 2));

    qz::app::CExtInter window("text", nullptr);
    QCOMPARE(window.windowTitle(), QString("Interpretations of the Chart"));
    QVERIFY(QFontInfo(Control<QPlainTextEdit>(window, "report")->font()).fixedPitch());
    QCOMPARE(Control<QLabel>(window, "blessing")->text(), QString("Om Shri\nMahaGanapataye\nNamah"));
}

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
