// The transit dialog and "Current Transit".
#include "app/transit_edit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

#include "app/atlas_entry.h"
#include "chart/places.h"
#include "events/clock.h"
#include "places/chart_place.h"

namespace qz::app {

using entry::NewList;
using entry::SetIndex;

// Edits the transit part of a chart record: moment, place, clock, type and period. The constructor
// builds the controls and Load fills them from the record, which is held by reference and must
// outlive the dialog. OK goes through accept to ReadControls, which checks the fields, works on a
// copy and changes the record when everything holds; the problem line runs the same reading
// without writing. For a solar return the user gives a year and the moment is computed.
// SetCurrentTransitAt sets the same fields from a given time, with no dialog.
CDataTranEdit::CDataTranEdit(chart::CQZDoc& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
    setWindowTitle(QStringLiteral("Transit Data Edit"));

    // These names are references to the members, so the group boxes that Build assigns are the
    // ones ShowType later enables and disables.
    QGroupBox*& dateGroup = dateGroup_;
    QGroupBox*& timeGroup = timeGroup_;
    when_.Build(this, dateGroup, timeGroup);

    using entry::Explain;
    auto* placeGroup = new QGroupBox(QStringLiteral("Transit &Place"), this);
    auto* placeLayout = new QGridLayout(placeGroup);
    // The region list is offered as it always was; it neither filters the places nor is stored.
    region_ = NewList(placeGroup, "region",
                      {"Russia Big", "Russia East", "Russia West", "Europe", "India", "China", "USA"});
    region_->setAccessibleName(QStringLiteral("Region"));
    Explain(region_, QStringLiteral("Region"),
            QStringLiteral("Kept as it always was: it does not narrow the place list and is not stored."));
    placeLayout->addWidget(region_, 0, 0, 1, 4);
    place_.Build(placeGroup, placeLayout, 2);
    dst_ = NewList(placeGroup, "dst", chart::FieldId::Dst);
    dst_->setAccessibleName(QStringLiteral("Daylight saving"));
    Explain(
        dst_, QStringLiteral("Daylight saving"),
        QStringLiteral("DST: the clock ran one hour ahead of the zone (summer time). +0: it kept the zone."));
    clock_ = NewList(placeGroup, "clock", chart::FieldId::Lmt);
    clock_->setAccessibleName(QStringLiteral("Clock"));
    Explain(clock_, QStringLiteral("Clock"),
            QStringLiteral("GMT: the clock kept the zone's time. LMT: it kept the local mean time of the "
                           "longitude; the zone and DST then do not count."));
    // Grid rows are fixed numbers, so a row inserted above means moving these two as well.
    placeLayout->addWidget(dst_, 6, 1);
    placeLayout->addWidget(clock_, 6, 2);
    // Takes the place, date, DST and clock controls, so it comes after they are built.
    atlas_ = new entry::AtlasControls(placeGroup, placeLayout, 1, 7, place_, when_, dst_, clock_);

    auto* typeGroup = new QGroupBox(QStringLiteral("Transit T&ype"), this);
    auto* typeLayout = new QHBoxLayout(typeGroup);
    // The order of the entries carries meaning: ShowType and ReadControls take index 1 as the
    // solar return.
    transitType_ =
        NewList(typeGroup, "transitType", {"Common Date & Time Tranist", "Solar Return (Varshaphal)"});
    transitType_->setAccessibleName(QStringLiteral("Transit type"));
    Explain(transitType_, QStringLiteral("Transit type"),
            QStringLiteral("A date and time, or a solar return (Varshaphal): the instant of the year "
                           "asked for at which the Sun's sidereal longitude returns to the natal one."));
    typeLayout->addWidget(transitType_);
    // The solar return's year: the moment is found, not typed.
    auto* yearLabel = new QLabel(QStringLiteral("Ye&ar:"), typeGroup);
    returnYear_ = entry::NewNumberEdit(typeGroup, "returnYear", 4);
    returnYear_->setAccessibleName(QStringLiteral("Solar return year"));
    returnEra_ = NewList(typeGroup, "returnEra", chart::FieldId::Bc);
    returnEra_->setAccessibleName(QStringLiteral("Solar return era"));
    yearLabel->setBuddy(returnYear_);
    Explain(returnYear_, QStringLiteral("Solar return"),
            QStringLiteral("The year of the Varshaphal, 1 to 9999: the transit becomes the instant of that "
                           "year, nearest the birthday, at which the Sun's sidereal longitude returns to the "
                           "natal Sun's, to the second, on the transit place's clock."));
    Explain(returnEra_, QStringLiteral("Solar return era"), QStringLiteral("AD or BC, the era of the year."));
    typeLayout->addWidget(yearLabel);
    typeLayout->addWidget(returnYear_);
    typeLayout->addWidget(returnEra_);
    connect(transitType_, &QComboBox::currentIndexChanged, this, [this](int type) { ShowType(type); });

    auto* periodGroup = entry::NewNumberGroup(this, "Pe&riod: Days", "period", 8, period_);
    period_->setAccessibleName(QStringLiteral("Period"));
    Explain(period_, QStringLiteral("Period"),
            QStringLiteral("The transit's period in whole days, 0 to 10000000."));
    auto* buttons = entry::NewOkCancel(this);

    auto* top = new QVBoxLayout(this);
    top->addWidget(dateGroup);
    top->addWidget(timeGroup);
    top->addWidget(placeGroup);
    top->addWidget(typeGroup);
    top->addWidget(periodGroup);

    // Fills the controls before the problem line gets its check, so that its first run finds the
    // record's values and not empty fields.
    Load();
    top->addWidget(entry::NewProblemLine(this, [this] {
        entry::FieldCheck check(this, true);
        // With write false the record is not touched, and neither the atlas nor the solar return
        // is worked out.
        ReadControls(check, false);
        return check.Message();
    }));
    top->addWidget(buttons);
}

void CDataTranEdit::Load() {
    const chart::CQZDoc& d = doc_;
    when_.Load(d.m_transit);
    place_.Load(d.m_transitPlace, d.ZoneEast(d.m_transitPlace), d.m_strTransitPlace);
    SetIndex(dst_, d.m_transit.nDst);
    SetIndex(clock_, d.m_transit.nLmt);
    atlas_->Load(d.m_extension.transitAtlas, d.m_transit, d.m_transitPlace, d.ZoneEast(d.m_transitPlace));
    transitType_->setCurrentIndex(0);  // the type is asked afresh every time
    // The return year starts from the current transit's year and era, so choosing a solar return
    // proposes that same year.
    returnYear_->setText(QString::number(d.m_transit.nYear));
    SetIndex(returnEra_, d.m_transit.nEra);
    // Called directly because a combo box sends no change signal when its index is already 0, as
    // it is on first loading.
    ShowType(0);
    // Whole days; a value a file may hold beyond any integer still shows (and fails on OK).
    period_->setText(QString::number(std::trunc(d.m_dPeriodDays), 'f', 0));
}

// Disables without clearing: the date and time typed earlier are still there when the user
// switches back.
void CDataTranEdit::ShowType(int type) {
    const bool solarReturn = type == 1;
    dateGroup_->setEnabled(!solarReturn);
    timeGroup_->setEnabled(!solarReturn);
    returnYear_->setEnabled(solarReturn);
    returnEra_->setEnabled(solarReturn);
}

void CDataTranEdit::accept() {
    entry::FieldCheck check(this);
    // When reading fails, QDialog::accept is not called, so the dialog stays open with what was
    // typed.
    if (ReadControls(check, true)) QDialog::accept();
}

// Goes through the fields without stopping at a bad one and asks for the verdict once, after the
// last. Without write, true means that the fields passed; with write, true means that the record
// was changed, and false that it was left as it was.
bool CDataTranEdit::ReadControls(entry::FieldCheck& check, bool write) {
    // Starts from the record's values, so parts of the moment that are not read here, such as the
    // date in a solar return, keep them.
    chart::MomentData transit = doc_.m_transit;
    chart::PlaceData place = doc_.m_transitPlace;
    double zoneEast = 0.0;
    std::string placeName;

    using chart::FieldId;
    // A solar return finds its moment: the date and time are not read.
    if (transitType_->currentIndex() != 1) when_.Read(check, transit);
    // The result is dropped: the list is checked for a valid choice and nothing more.
    check.Index(region_, "Region");
    place_.Read(check, place, zoneEast, placeName);
    transit.nDst = check.Index(dst_, FieldId::Dst);
    transit.nLmt = check.Index(clock_, FieldId::Lmt);
    const int type = check.Index(transitType_, "Transit type");
    long long returnYear = 0;
    int returnEra = 0;
    // The year is read for a solar return alone, so leftover text in the disabled field cannot
    // block an ordinary transit.
    if (type == 1) {
        returnYear = check.Whole(returnYear_, FieldId::SolarReturn, chart::kYearRule);
        returnEra = check.Index(returnEra_, FieldId::Bc);
    }
    // Whole days here; the record and qzchart take a fraction too.
    const long long period = check.Whole(period_, FieldId::Period, chart::kPeriodRule);
    // The problem line stops here, so a solar return that cannot be found is reported on OK and
    // not while typing.
    if (!check.Ok() || !write) return check.Ok();
    // The atlas is consulted for a typed date and time; a solar return has no moment yet at this
    // point. A refusal leaves the record unchanged.
    if (type != 1 && !atlas_->Resolve(transit, place, zoneEast, transit.nDst, transit.nLmt)) return false;

    // The new transit place and clock, on a copy until everything holds.
    chart::CQZDoc next = doc_;
    next.m_transit = transit;
    // The zone goes into the local place before that is copied to the record on the next line; in
    // the other order the copy would miss it.
    next.SetZoneEast(place, zoneEast);
    next.m_transitPlace = place;
    next.m_extension.transitAtlas = atlas_->Link();
    if (type == 1) {
        // Turns an era and year into one running count in which 1 BC is 0: AD 2024 stays 2024, 5
        // BC becomes -4.
        const int year = returnEra == 1 ? 1 - static_cast<int>(returnYear) : static_cast<int>(returnYear);
        // Built from the copy, so the place, zone and clock just entered decide the reading, not
        // the ones still in the record.
        const events::ZoneHistory history = places::ZoneHistoryOf(next, chart::Side::Transit);
        const std::optional<events::Instant> at = events::SolarReturn(next, year, history);
        // The test of "at" comes first, so it is dereferenced only when an instant was found.
        // SetMomentInstant then writes the moment into the copy.
        check.Require(at && events::SetMomentInstant(next, events::Which::kTransit, *at, history),
                      returnYear_, FieldId::SolarReturn,
                      "the solar return of that year falls outside 9999 BC .. AD 9999");
        if (!check.Ok()) return false;
    }

    // Every step that can refuse lies above, so the record takes all the changes or none. For a
    // solar return, next.m_transit now holds the computed moment.
    doc_.m_transit = next.m_transit;
    doc_.m_transitPlace = next.m_transitPlace;
    doc_.m_strTransitPlace = std::move(placeName);
    doc_.m_extension = next.m_extension;
    // A fraction in the record does not survive OK: 30.75 was shown as 30, and 30 is stored.
    doc_.m_dPeriodDays = static_cast<double>(period);
    doc_.m_strTransitName = type == 1 ? kSolarReturnTitle : kDateTimeTransitTitle;
    return true;
}

void SetCurrentTransitAt(chart::CQZDoc& doc, std::time_t now, const chart::HomePlace& home) {
    chart::MomentData& t = doc.m_transit;
    // Both settings are saved because the assignment from ClockReadingAt replaces the whole
    // moment.
    const int dst = t.nDst;
    const int lmt = t.nLmt;
    // The place and its zone are set first, since the offset below is worked out from the record's
    // new transit place.
    doc.m_transitPlace = home.place;
    doc.SetZoneEast(doc.m_transitPlace, home.place.fZone);
    doc.m_strTransitPlace = home.name;
    // The present instant from the system clock (universal time), read as the transit's clock: the
    // place's zone, an hour more with daylight saving, or the local mean time of its longitude. The
    // transit's DST and clock settings stay as they were.
    const double ahead = lmt == 1 ? chart::PlaceLongitude(doc.m_transitPlace) / 15.0
                                  : doc.ZoneEast(doc.m_transitPlace) + (dst == 1 ? 1.0 : 0.0);
    // The offset is in hours. Longitude 37.5 on local mean time gives 37.5 / 15 = 2.5, and
    // daylight saving is then left out; a zone of 3 with daylight saving gives 4.
    t = chart::ClockReadingAt(static_cast<std::int64_t>(now), ahead);
    t.nDst = dst;
    t.nLmt = lmt;
    // The earlier atlas link belonged to the place just replaced, so it is emptied.
    doc.m_extension.transitAtlas = {};
    doc.m_strTransitName = "Current Transit";
    // The period is set to 30 days whatever the record held before.
    doc.m_dPeriodDays = 30.0;
}

void SetCurrentTransit(chart::CQZDoc& doc, const chart::HomePlace& home) {
    SetCurrentTransitAt(doc, std::time(nullptr), home);
}

}  // namespace qz::app
