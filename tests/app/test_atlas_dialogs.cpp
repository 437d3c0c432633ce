// The world atlas in the entry dialogs: completion from the third letter, the place and clock it fills,
// the zone that follows the date, the questions about readings that did not exist or happened twice,
// hand edits, charts without the atlas, a missing database and the About box's credit. With
// QZ_SCREENSHOT_DIR set, the dialogs are also saved there as pictures at the moments worth seeing.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <string>
#include <vector>

#include "app/about_dialog.h"
#include "app/atlas_entry.h"
#include "app/data_edit.h"
#include "app/transit_edit.h"
#include "chart/chartfile.h"
#include "chart/compute.h"
#include "chart/cp1251.h"
#include "places/zones.h"

using qz::app::entry::AtlasControls;
using qz::chart::CQZDoc;

namespace {

// A computed chart with a place typed by hand (no atlas place) and a fixed moment.
CQZDoc TypedChart() {
    CQZDoc doc;
    doc.NewDocumentAt(1173103629);
    doc.m_strPlace = "Somewhere";
    doc.m_natalPlace = {-1, 50, 10, 10, 20, 0, 0, 1.0f};
    doc.m_transitPlace = {-1, 40, 42, 74, 0, 1, 0, -5.0f};
    doc.m_strTransitPlace = "New York";
    qz::chart::ComputeChart(doc);
    return doc;
}

template <class T>
T* Control(QWidget& dialog, const char* name) {
    T* control = dialog.findChild<T*>(QString::fromLatin1(name));
    if (!control) qFatal("no control %s", name);
    return control;
}

void ClickOk(QDialog& dialog) {
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// Types text over what an edit box holds, key by key, as a user does.
void Retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Delete);
        return;
    }
    QTest::keyClicks(edit, text);
}

void TypeMoment(QDialog& d, int day, int month, int year, int hour, int minute, int second = 0) {
    Retype(Control<QLineEdit>(d, "day"), QString::number(day));
    Retype(Control<QLineEdit>(d, "month"), QString::number(month));
    Retype(Control<QLineEdit>(d, "year"), QString::number(year));
    Retype(Control<QLineEdit>(d, "hour"), QString::number(hour));
    Retype(Control<QLineEdit>(d, "minute"), QString::number(minute));
    Retype(Control<QLineEdit>(d, "second"), QString::number(second));
}

AtlasControls& Atlas(QDialog& d) {
    auto* atlas = d.findChild<AtlasControls*>();
    if (!atlas) qFatal("no atlas controls");
    return *atlas;
}

// Types text key by key; letters beyond ASCII go as key events carrying their text, as an input method
// sends them.
void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClicks(widget, QString(c));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Types a query into the search field and takes the best match.
void ChooseFirst(QDialog& d, const QString& query) {
    QLineEdit* search = Control<QLineEdit>(d, "atlasSearch");
    search->setFocus();
    search->clear();
    TypeText(search, query);
    QVERIFY2(!Atlas(d).Offered().empty(), qPrintable(query));
    Atlas(d).Choose(0);
}

QString Info(QDialog& d) {
    return Control<QLabel>(d, "atlasInfo")->text();
}

// Answers the next modal window from inside its own event loop; set before the click that opens it.
class ModalAnswer {
  public:
    explicit ModalAnswer(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || qobject_cast<QDialogButtonBox*>(modal) || modal->inherits("qz::app::CDataEdit") ||
                modal->inherits("qz::app::CDataTranEdit")) {
                return;
            }
            timer_.stop();
            seen_ = true;
            answer_(modal);
        });
        timer_.start();
    }
    bool Seen() const { return seen_; }

  private:
    std::function<void(QWidget*)> answer_;
    QTimer timer_;
    bool seen_ = false;
};

// Clicks the button of that name in the next message box, keeping its text.
struct ButtonAnswer {
    explicit ButtonAnswer(const char* button)
        : answer([this, button](QWidget* w) {
              auto* box = qobject_cast<QMessageBox*>(w);
              if (!box) return;
              text = box->text();
              for (QAbstractButton* b : box->buttons()) {
                  if (b->objectName() == QLatin1String(button)) {
                      names.clear();
                      b->click();
                      return;
                  }
                  names += b->objectName() + QLatin1Char(' ');
              }
              box->reject();
          }) {}
    QString text;
    QString names;  // of the buttons, when the one wanted was not there
    ModalAnswer answer;
};

// Saves a picture of a dialog (and of its completion popup, where it is open) when asked to.
void Screenshot(QWidget& dialog, const char* name) {
    const QString dir = qEnvironmentVariable("QZ_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QApplication::processEvents();
    QPixmap shot = dialog.grab();
    if (auto* completer = dialog.findChild<QCompleter*>(QStringLiteral("atlasCompleter"));
        completer && completer->popup()->isVisible()) {
        QAbstractItemView* popup = completer->popup();
        const QPoint at = dialog.mapFromGlobal(popup->mapToGlobal(QPoint(0, 0)));
        QPixmap whole(std::max(shot.width(), at.x() + popup->width()),
                      std::max(shot.height(), at.y() + popup->height()));
        whole.fill(Qt::darkGray);
        QPainter p(&whole);
        p.drawPixmap(0, 0, shot);
        p.drawPixmap(at, popup->grab());
        p.end();
        shot = whole;
    }
    shot.save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

}  // namespace

class TestAtlasDialogs : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void completionFromTheThirdLetterFillsThePlaceAndItsClock();
    void russianQueryGivesRussianNames();
    void gapOffersTheNearestReadings();
    void repeatedReadingIsAskedOnce();
    void localMeanTimeBeforeTheZoneUsesThePlacesLongitude();
    void handEditsLeaveTheAtlasAndTheNearestPlaceGivesAZone();
    void transitDialogTakesAnAtlasPlace();
    void chartsWithoutTheAtlasKeepTheirBytes();
    void withoutTheDatabaseTheDialogsWorkAndSaySo();
    void aboutBoxCreditsTheAtlasAndTheZoneDatabase();
};

void TestAtlasDialogs::initTestCase() {
    qz::app::entry::UseAtlasAt(QZ_TEST_ATLAS);
    QVERIFY2(qz::app::entry::SharedAtlas(), qPrintable(qz::app::entry::SharedAtlasProblem()));
}

void TestAtlasDialogs::completionFromTheThirdLetterFillsThePlaceAndItsClock() {
    CQZDoc doc = TypedChart();
    qz::app::CDataEdit d(doc, nullptr);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    TypeMoment(d, 4, 7, 1990, 12, 0);

    QLineEdit* search = Control<QLineEdit>(d, "atlasSearch");
    auto* completer = d.findChild<QCompleter*>(QStringLiteral("atlasCompleter"));
    QVERIFY(completer);
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("Lo"));
    QVERIFY(Atlas(d).Offered().empty());
    QVERIFY(!completer->popup()->isVisible());
    QTest::keyClick(search, Qt::Key_N);
    QVERIFY(!Atlas(d).Offered().empty());
    QVERIFY(completer->popup()->isVisible());
    QCOMPARE(completer->completionModel()->index(0, 0).data().toString(),
             QStringLiteral("London, England, United Kingdom \u00B7 51\u00B030\u2032N 0\u00B007\u2032W "
                            "\u00B7 Europe/London"));
    Screenshot(d, "chart-data-edit-completion");

    // Chosen from the popup as a user does: down to the first line, Enter.
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    QCOMPARE(Control<QComboBox>(d, "place")->currentText(),
             QStringLiteral("London, England, United Kingdom"));
    QCOMPARE(Control<QLineEdit>(d, "latDeg")->text(), QStringLiteral("51"));
    QCOMPARE(Control<QLineEdit>(d, "latMin")->text(), QStringLiteral("30"));
    QCOMPARE(Control<QComboBox>(d, "northSouth")->currentIndex(), 0);
    QCOMPARE(Control<QLineEdit>(d, "lonDeg")->text(), QStringLiteral("0"));
    QCOMPARE(Control<QLineEdit>(d, "lonMin")->text(), QStringLiteral("7"));
    QCOMPARE(Control<QComboBox>(d, "eastWest")->currentIndex(), 1);
    QCOMPARE(Control<QLineEdit>(d, "zone")->text(), QStringLiteral("0"));
    QCOMPARE(Control<QComboBox>(d, "dst")->currentIndex(), 1);
    QCOMPARE(Control<QComboBox>(d, "clock")->currentIndex(), 0);
    QVERIFY2(Info(d).contains(QStringLiteral("UTC+01:00, British Summer Time, on 4 July 1990")),
             qPrintable(Info(d)));
    Screenshot(d, "chart-data-edit-london");

    // A new date gives the zone again.
    Retype(Control<QLineEdit>(d, "month"), QStringLiteral("1"));
    QCOMPARE(Control<QComboBox>(d, "dst")->currentIndex(), 0);
    QVERIFY2(Info(d).contains(QStringLiteral("UTC+00:00, Greenwich Mean Time, on 4 January 1990")),
             qPrintable(Info(d)));
    Retype(Control<QLineEdit>(d, "year"), QStringLiteral("1941"));
    Retype(Control<QLineEdit>(d, "month"), QStringLiteral("6"));
    QCOMPARE(Control<QLineEdit>(d, "zone")->text(), QStringLiteral("+1"));  // double summer time
    QCOMPARE(Control<QComboBox>(d, "dst")->currentIndex(), 1);

    ClickOk(d);
    QCOMPARE(d.result(), static_cast<int>(QDialog::Accepted));
    QCOMPARE(qz::chart::Cp1251ToUtf8(doc.m_strPlace), std::string("London, England, United Kingdom"));
    QCOMPARE(doc.m_extension.natalAtlas, (qz::chart::AtlasLink{2643743, "Europe/London"}));
    QCOMPARE(doc.ZoneEast(doc.m_natalPlace), 1.0f);
    QCOMPARE(doc.m_natal.nDst, 1);
    qz::chart::ComputeChart(doc);
    QCOMPARE(doc.m_natal.dZone, 2.0);
    // The link goes into the file and comes back.
    CQZDoc loaded;
    QCOMPARE(qz::chart::LoadChartInput(qz::chart::StoreChart(doc), loaded), std::string());
    QCOMPARE(loaded.m_extension.natalAtlas, doc.m_extension.natalAtlas);
}

void TestAtlasDialogs::russianQueryGivesRussianNames() {
    CQZDoc doc = TypedChart();
    qz::app::CDataEdit d(doc, nullptr);
    TypeMoment(d, 1, 7, 1985, 12, 0);
    ChooseFirst(d, QStringLiteral("Моск"));
    QVERIFY(Atlas(d).Offered()[0].zone == "Europe/Moscow");
    QCOMPARE(Control<QComboBox>(d, "place")->currentText().left(8), QStringLiteral("Москва, "));
    QCOMPARE(Control<QLineEdit>(d, "zone")->text(), QStringLiteral("3"));
    QCOMPARE(Control<QComboBox>(d, "dst")->currentIndex(), 1);
    QVERIFY2(Info(d).contains(QStringLiteral("UTC+04:00, Moscow Summer Time, on 1 July 1985")),
             qPrintable(Info(d)));
    ClickOk(d);
    QCOMPARE(doc.m_strPlace.substr(0, 6), qz::chart::Utf8ToCp1251("Москва"));
    QCOMPARE(doc.m_extension.natalAtlas.zone, std::string("Europe/Moscow"));
}

void TestAtlasDialogs::gapOffersTheNearestReadings() {
    CQZDoc doc = TypedChart();
    qz::app::CDataEdit d(doc, nullptr);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    TypeMoment(d, 29, 3, 2020, 1, 30);
    ChooseFirst(d, QStringLiteral("London"));
    QVERIFY2(
        Info(d).contains(QStringLiteral("did not exist in Europe/London: the clocks went from 00:59:59 (GMT) "
                                        "straight to 02:00:00 (BST)")),
        qPrintable(Info(d)));
    Screenshot(d, "chart-data-edit-gap");
    {
        // Cancel keeps the dialog and the record.
        ButtonAnswer cancel("none");
        ClickOk(d);
        QVERIFY(cancel.answer.Seen());
        QCOMPARE(d.result(), static_cast<int>(QDialog::Rejected));
        QCOMPARE(doc.m_strPlace, std::string("Somewhere"));
    }
    ButtonAnswer after("after");
    ClickOk(d);
    QVERIFY(after.answer.Seen());
    QVERIFY2(after.names.isEmpty(), qPrintable(after.names));
    QVERIFY2(after.text.contains(QStringLiteral("01:30:00 on 29 March 2020 did not exist")),
             qPrintable(after.text));
    QCOMPARE(d.result(), static_cast<int>(QDialog::Accepted));
    QCOMPARE(doc.m_natal.nHour, 2);
    QCOMPARE(doc.m_natal.nMinute, 0);
    QCOMPARE(doc.m_natal.nSecond, 0);
    QCOMPARE(doc.ZoneEast(doc.m_natalPlace), 0.0f);
    QCOMPARE(doc.m_natal.nDst, 1);
}

void TestAtlasDialogs::repeatedReadingIsAskedOnce() {
    CQZDoc doc = TypedChart();
    {
        qz::app::CDataEdit d(doc, nullptr);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        TypeMoment(d, 25, 10, 2020, 1, 30);
        ChooseFirst(d, QStringLiteral("London"));
        QVERIFY2(Info(d).contains(QStringLiteral("happened twice")), qPrintable(Info(d)));
        ButtonAnswer later("later");
        ClickOk(d);
        QVERIFY(later.answer.Seen());
        QVERIFY2(later.names.isEmpty(), qPrintable(later.names));
        QVERIFY2(later.text.contains(
                     QStringLiteral("01:30:00 on 25 October 2020 happened twice in Europe/London")),
                 qPrintable(later.text));
        QCOMPARE(d.result(), static_cast<int>(QDialog::Accepted));
    }
    QCOMPARE(doc.m_natal.nDst, 0);
    QCOMPARE(doc.ZoneEast(doc.m_natalPlace), 0.0f);
    // Opened again, the chart's answer stands: no question, no change.
    const auto before = qz::chart::StoreChart(doc);
    qz::app::CDataEdit again(doc, nullptr);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    ButtonAnswer none("first");
    ClickOk(again);
    QCOMPARE(again.result(), static_cast<int>(QDialog::Accepted));
    QVERIFY(!none.answer.Seen());
    QVERIFY(qz::chart::StoreChart(doc) == before);
}

void TestAtlasDialogs::localMeanTimeBeforeTheZoneUsesThePlacesLongitude() {
    CQZDoc doc = TypedChart();
    qz::app::CDataEdit d(doc, nullptr);
    TypeMoment(d, 1, 1, 1850, 12, 0);
    ChooseFirst(d, QStringLiteral("Moscow"));
    QCOMPARE(Control<QComboBox>(d, "clock")->currentIndex(), 1);
    QCOMPARE(Control<QComboBox>(d, "dst")->currentIndex(), 0);
    QVERIFY2(Info(d).contains(QStringLiteral("local mean time of the place's longitude 37\u00B037\u2032E")),
             qPrintable(Info(d)));
    ClickOk(d);
    QCOMPARE(doc.m_natal.nLmt, 1);
    qz::chart::ComputeChart(doc);
    QCOMPARE(std::lround(doc.m_natal.dZone * 3600.0), 9028L);
}

void TestAtlasDialogs::handEditsLeaveTheAtlasAndTheNearestPlaceGivesAZone() {
    CQZDoc doc = TypedChart();
    qz::app::CDataEdit d(doc, nullptr);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    TypeMoment(d, 4, 7, 1990, 12, 0);
    ChooseFirst(d, QStringLiteral("London"));
    // A zone typed by hand no longer follows the zone's name; the place stays the atlas's.
    Retype(Control<QLineEdit>(d, "zone"), QStringLiteral("+2"));
    QVERIFY2(Info(d).contains(QStringLiteral("no longer follows Europe/London")), qPrintable(Info(d)));
    Retype(Control<QLineEdit>(d, "month"), QStringLiteral("1"));
    QCOMPARE(Control<QLineEdit>(d, "zone")->text(), QStringLiteral("+2"));
    QCOMPARE(Atlas(d).Link(), (qz::chart::AtlasLink{2643743, ""}));
    // Coordinates typed by hand: no atlas place; the nearest one's zone is offered.
    Retype(Control<QLineEdit>(d, "latMin"), QStringLiteral("29"));
    QVERIFY(Atlas(d).Link().Empty());
    QVERIFY2(Info(d).contains(QStringLiteral("nearest atlas place")), qPrintable(Info(d)));
    QTest::mouseClick(Control<QPushButton>(d, "nearestZone"), Qt::LeftButton);
    QCOMPARE(Atlas(d).Link().placeId, 0);
    QCOMPARE(Atlas(d).Link().zone, std::string("Europe/London"));
    QVERIFY2(Info(d).startsWith(QStringLiteral("The zone of ")), qPrintable(Info(d)));
    QVERIFY2(Info(d).contains(QStringLiteral("UTC+00:00, Greenwich Mean Time, on 4 January 1990")),
             qPrintable(Info(d)));
    QCOMPARE(Control<QLineEdit>(d, "zone")->text(), QStringLiteral("0"));
    Screenshot(d, "chart-data-edit-nearest");
    // A row of the table of 60 is no atlas place either.
    Control<QComboBox>(d, "place")->setCurrentIndex(3);
    QVERIFY(Atlas(d).Link().Empty());
    ClickOk(d);
    QVERIFY(doc.m_extension.natalAtlas.Empty());
}

void TestAtlasDialogs::transitDialogTakesAnAtlasPlace() {
    CQZDoc doc = TypedChart();
    const CQZDoc before = doc;
    qz::app::CDataTranEdit d(doc, nullptr);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    TypeMoment(d, 1, 6, 1940, 12, 0);
    ChooseFirst(d, QStringLiteral("Honolulu"));
    QCOMPARE(Control<QLineEdit>(d, "zone")->text(), QStringLiteral("10.5"));  // west of Greenwich
    QVERIFY2(Info(d).contains(QStringLiteral("UTC\u221210:30, Hawaii Standard Time, on 1 June 1940")),
             qPrintable(Info(d)));
    Screenshot(d, "transit-data-edit-honolulu");
    ClickOk(d);
    QCOMPARE(d.result(), static_cast<int>(QDialog::Accepted));
    QCOMPARE(doc.ZoneEast(doc.m_transitPlace), -10.5f);
    QCOMPARE(doc.m_extension.transitAtlas.zone, std::string("Pacific/Honolulu"));
    QVERIFY(doc.m_extension.natalAtlas.Empty());
    QCOMPARE(doc.m_strPlace, before.m_strPlace);
    // "Current Transit" puts the default place back, which is no atlas place.
    qz::app::SetCurrentTransitAt(doc, 1173103629);
    QVERIFY(doc.m_extension.transitAtlas.Empty());
}

void TestAtlasDialogs::chartsWithoutTheAtlasKeepTheirBytes() {
    CQZDoc doc = TypedChart();
    doc.m_strTransitName = qz::app::kDateTimeTransitTitle;  // the transit dialog titles by the type
    const auto before = qz::chart::StoreChart(doc);
    {
        qz::app::CDataEdit d(doc, nullptr);
        ClickOk(d);
        QCOMPARE(d.result(), static_cast<int>(QDialog::Accepted));
    }
    {
        qz::app::CDataTranEdit d(doc, nullptr);
        ClickOk(d);
        QCOMPARE(d.result(), static_cast<int>(QDialog::Accepted));
    }
    qz::chart::ComputeChart(doc);  // as the program does after either dialog
    QVERIFY(qz::chart::StoreChart(doc) == before);
    QVERIFY(doc.m_extension.natalAtlas.Empty() && doc.m_extension.transitAtlas.Empty());
}

void TestAtlasDialogs::withoutTheDatabaseTheDialogsWorkAndSaySo() {
    qz::app::entry::UseAtlasAt("/nonexistent/places.db");
    CQZDoc doc = TypedChart();
    {
        qz::app::CDataEdit d(doc, nullptr);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY(!d.findChild<QLineEdit*>(QStringLiteral("atlasSearch")));
        QVERIFY(!d.findChild<QPushButton*>(QStringLiteral("nearestZone")));
        QVERIFY2(Info(d).contains(QStringLiteral("The world atlas is not available")), qPrintable(Info(d)));
        QVERIFY2(Info(d).contains(QStringLiteral("/nonexistent/places.db")), qPrintable(Info(d)));
        Screenshot(d, "chart-data-edit-no-atlas");
        Retype(Control<QLineEdit>(d, "zone"), QStringLiteral("3"));
        ClickOk(d);
        QCOMPARE(d.result(), static_cast<int>(QDialog::Accepted));
    }
    QCOMPARE(doc.ZoneEast(doc.m_natalPlace), 3.0f);
    qz::app::entry::UseAtlasAt(QZ_TEST_ATLAS);
}

void TestAtlasDialogs::aboutBoxCreditsTheAtlasAndTheZoneDatabase() {
    qz::app::AboutDialog about(nullptr);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const QString credit = Control<QLabel>(about, "credits")->text();
    QVERIFY(credit.contains(QStringLiteral("GeoNames")));
    QVERIFY(credit.contains(QStringLiteral("CC BY 4.0")));
    const std::string version = qz::places::TzdbVersion();
    QVERIFY(!version.empty());
    QVERIFY2(
        credit.contains(QStringLiteral("Time zone database: version ") + QString::fromStdString(version)),
        qPrintable(credit));
    Screenshot(about, "about-box");
}

QTEST_MAIN(TestAtlasDialogs)
#include "test_atlas_dialogs.moc"
