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

CDataTranEdit::CDataTranEdit(chart::CQZDoc& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
    setWindowTitle(QStringLiteral("Transit Data Edit"));

    QGroupBox*& dateGroup = dateGroup_;
    QGroupBox*& timeGroup = timeGroup_;
    when_.Build(this, dateGroup, timeGroup);

    auto* placeGroup = new QGroupBox(QStringLiteral("Transit Place"), this);
    auto* placeLayout = new QGridLayout(placeGroup);
    // The region list is offered as it always was; it neither filters the places nor is stored.
    region_ = NewList(placeGroup, "region",
                      {"Russia Big", "Russia East", "Russia West", "Europe", "India", "China", "USA"});
    placeLayout->addWidget(region_, 0, 0, 1, 4);
    place_.Build(placeGroup, placeLayout, 2);
    dst_ = NewList(placeGroup, "dst", chart::FieldId::Dst);
    clock_ = NewList(placeGroup, "clock", chart::FieldId::Lmt);
    placeLayout->addWidget(dst_, 6, 1);
    placeLayout->addWidget(clock_, 6, 2);
    atlas_ = new entry::AtlasControls(placeGroup, placeLayout, 1, 7, place_, when_, dst_, clock_);

    auto* typeGroup = new QGroupBox(QStringLiteral("Transit Type"), this);
    auto* typeLayout = new QHBoxLayout(typeGroup);
    transitType_ =
        NewList(typeGroup, "transitType", {"Common Date & Time Tranist", "Solar Return (Varshaphal)"});
    typeLayout->addWidget(transitType_);
    // The solar return's year: the moment is found, not typed.
    auto* yearLabel = new QLabel(QStringLiteral("&Year:"), typeGroup);
    returnYear_ = entry::NewNumberEdit(typeGroup, "returnYear", 4);
    returnEra_ = NewList(typeGroup, "returnEra", chart::FieldId::Bc);
    yearLabel->setBuddy(returnYear_);
    typeLayout->addWidget(yearLabel);
    typeLayout->addWidget(returnYear_);
    typeLayout->addWidget(returnEra_);
    returnYear_->setWhatsThis(
        QStringLiteral("<b>Solar return</b><p>The year of the Varshaphal: the transit becomes the instant "
                       "of that year, nearest the birthday, at which the Sun's sidereal longitude returns to "
                       "the natal Sun's, to the second, on the transit place's clock.</p>"));
    connect(transitType_, &QComboBox::currentIndexChanged, this, [this](int type) { ShowType(type); });

    auto* periodGroup = entry::NewNumberGroup(this, "Period: Days", "period", 8, period_);
    auto* buttons = entry::NewOkCancel(this);

    auto* top = new QVBoxLayout(this);
    top->addWidget(dateGroup);
    top->addWidget(timeGroup);
    top->addWidget(placeGroup);
    top->addWidget(typeGroup);
    top->addWidget(periodGroup);
    top->addWidget(buttons);

    Load();
}

void CDataTranEdit::Load() {
    const chart::CQZDoc& d = doc_;
    when_.Load(d.m_transit);
    place_.Load(d.m_transitPlace, d.ZoneEast(d.m_transitPlace), d.m_strTransitPlace);
    SetIndex(dst_, d.m_transit.nDst);
    SetIndex(clock_, d.m_transit.nLmt);
    atlas_->Load(d.m_extension.transitAtlas, d.m_transit, d.m_transitPlace, d.ZoneEast(d.m_transitPlace));
    transitType_->setCurrentIndex(0);  // the type is asked afresh every time
    returnYear_->setText(QString::number(d.m_transit.nYear));
    SetIndex(returnEra_, d.m_transit.nEra);
    ShowType(0);
    // Whole days; a value a file may hold beyond any integer still shows (and fails on OK).
    period_->setText(QString::number(std::trunc(d.m_dPeriodDays), 'f', 0));
}

void CDataTranEdit::ShowType(int type) {
    const bool solarReturn = type == 1;
    dateGroup_->setEnabled(!solarReturn);
    timeGroup_->setEnabled(!solarReturn);
    returnYear_->setEnabled(solarReturn);
    returnEra_->setEnabled(solarReturn);
}

void CDataTranEdit::accept() {
    entry::FieldCheck check(this);
    chart::MomentData transit = doc_.m_transit;
    chart::PlaceData place = doc_.m_transitPlace;
    double zoneEast = 0.0;
    std::string placeName;

    using chart::FieldId;
    when_.Read(check, transit);
    check.Index(region_, "Region");
    place_.Read(check, place, zoneEast, placeName);
    transit.nDst = check.Index(dst_, FieldId::Dst);
    transit.nLmt = check.Index(clock_, FieldId::Lmt);
    const int type = check.Index(transitType_, "Transit type");
    long long returnYear = 0;
    int returnEra = 0;
    if (type == 1) {
        returnYear = check.Whole(returnYear_, FieldId::SolarReturn, chart::kYearRule);
        returnEra = check.Index(returnEra_, FieldId::Bc);
    }
    // Whole days here; the record and qzchart take a fraction too.
    const long long period = check.Whole(period_, FieldId::Period, chart::kPeriodRule);
    if (!check.Ok()) return;
    if (type != 1 && !atlas_->Resolve(transit, place, zoneEast, transit.nDst, transit.nLmt)) return;

    // The new transit place and clock, on a copy until everything holds.
    chart::CQZDoc next = doc_;
    next.m_transit = transit;
    next.SetZoneEast(place, zoneEast);
    next.m_transitPlace = place;
    next.m_extension.transitAtlas = atlas_->Link();
    if (type == 1) {
        const int year = returnEra == 1 ? 1 - static_cast<int>(returnYear) : static_cast<int>(returnYear);
        const events::ZoneHistory history = places::ZoneHistoryOf(next, chart::Side::Transit);
        const std::optional<events::Instant> at = events::SolarReturn(next, year, history);
        check.Require(at && events::SetMomentInstant(next, events::Which::kTransit, *at, history),
                      returnYear_, FieldId::SolarReturn,
                      "the solar return of that year falls outside 9999 BC .. AD 9999");
        if (!check.Ok()) return;
    }

    doc_.m_transit = next.m_transit;
    doc_.m_transitPlace = next.m_transitPlace;
    doc_.m_strTransitPlace = std::move(placeName);
    doc_.m_extension = next.m_extension;
    doc_.m_dPeriodDays = static_cast<double>(period);
    doc_.m_strTransitName = type == 1 ? kSolarReturnTitle : kDateTimeTransitTitle;
    QDialog::accept();
}

void SetCurrentTransitAt(chart::CQZDoc& doc, std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    chart::MomentData& t = doc.m_transit;
    t.nYear = local.tm_year + 1900;
    t.nMonth = local.tm_mon + 1;
    t.nDay = local.tm_mday;
    t.nHour = local.tm_hour;
    t.nMinute = local.tm_min;
    t.nSecond = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second stays in range
    t.nEra = 0;
    chart::ApplyPlaceRow(chart::kDefaultPlaceIndex, doc.m_transitPlace);
    doc.m_strTransitPlace = "Vladivostok";
    doc.m_extension.transitAtlas = {};
    doc.m_strTransitName = "Current Transit";
    doc.m_dPeriodDays = 30.0;
}

void SetCurrentTransit(chart::CQZDoc& doc) {
    SetCurrentTransitAt(doc, std::time(nullptr));
}

}  // namespace qz::app
