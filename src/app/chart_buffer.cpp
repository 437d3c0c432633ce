// The exchange buffer between charts.
#include "app/chart_buffer.h"

#include "chart/format.h"
#include "chart/status.h"

namespace qz::app {

void ChartBuffer::Store(const chart::CQZDoc& doc) {
    place_ = doc.m_natalPlace;
    place_.fZone = doc.ZoneEast(doc.m_natalPlace);  // signed: the other chart may read zones otherwise
    moment_ = doc.m_natal;
    link_ = doc.m_extension.natalAtlas;
    title_ = doc.m_strName + " " + doc.m_strSecondName;
    filled_ = true;
    chart::SetStatusMessage(StoreMessage(doc));
}

void ChartBuffer::ApplyToTransit(chart::CQZDoc& doc) const {
    if (!filled_) return;
    doc.m_transitPlace = place_;
    doc.SetZoneEast(doc.m_transitPlace, place_.fZone);
    doc.m_transit = moment_;
    doc.m_extension.transitAtlas = link_;  // the same moment and place: the zone name still holds
    doc.m_strTransitName = title_;
    doc.m_dPeriodDays = 30.0;
}

void ChartBuffer::AnnounceTransit(const chart::CQZDoc& doc) {
    chart::SetStatusMessage(TransitMessage(doc));
}

std::string ChartBuffer::StoreMessage(const chart::CQZDoc& doc) {
    return " Copy to Bufer: " + doc.FormatNatalDate() + "  " + doc.FormatNatalPlace();
}

std::string ChartBuffer::TransitMessage(const chart::CQZDoc& doc) {
    return " Transit from Bufer: " + doc.FormatTransitDate() + " " + doc.FormatTransitPlace();
}

}  // namespace qz::app
