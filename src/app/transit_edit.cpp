// The transit dialog and "Current Transit".
#include "app/transit_edit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

#include "app/atlas_entry.h"
#include "chart/places.h"

namespace qz::app {

using entry::NewList;
using entry::SetIndex;

CDataTranEdit::CDataTranEdit(chart::CQZDoc& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
    setWindowTitle(QStringLiteral("Transit Data Edit"));

    QGroupBox* dateGroup;
    QGroupBox* timeGroup;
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
    // Whole days; a value a file may hold beyond any integer still shows (and fails on OK).
    period_->setText(QString::number(std::trunc(d.m_dPeriodDays), 'f', 0));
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
    // Whole days here; the record and qzchart take a fraction too.
    const long long period = check.Whole(period_, FieldId::Period, chart::kPeriodRule);
    if (!check.Ok()) return;
    if (!atlas_->Resolve(transit, place, zoneEast, transit.nDst, transit.nLmt)) return;

    doc_.m_transit = transit;
    doc_.SetZoneEast(place, zoneEast);
    doc_.m_transitPlace = place;
    doc_.m_strTransitPlace = std::move(placeName);
    doc_.m_extension.transitAtlas = atlas_->Link();
    doc_.m_dPeriodDays = static_cast<double>(period);
    // The type names the transit; the computation is the same for both.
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
