// A new chart record: defaults, the current moment, and its first computation.
#include "chart/qzdoc.h"

#include "chart/compute.h"

namespace qz::chart {

bool CQZDoc::OnNewDocument() {
    NewDocumentAt(std::time(nullptr));
    return true;
}

void CQZDoc::NewDocumentAt(std::time_t now, const HomePlace& home) {
    NewInputAt(now, home);
    ComputeChart(*this);
}

void CQZDoc::NewInputAt(std::time_t now, const HomePlace& home) {
    *this = CQZDoc();
    m_natalPlace = home.place;
    SetZoneEast(m_natalPlace, home.place.fZone);
    m_strPlace = home.name;
    // The system clock counts universal time; the chart holds the clock reading of its own zone.
    m_natal = ClockReadingAt(static_cast<std::int64_t>(now), ZoneEast(m_natalPlace));
    m_transit = m_natal;
    m_transitPlace = m_natalPlace;
    m_strTransitPlace = m_strPlace;
    m_tCreated = static_cast<std::int64_t>(now);
}

void CQZDoc::AssignInputs(const CQZDoc& other) {
    m_natalPlace = other.m_natalPlace;
    m_transitPlace = other.m_transitPlace;
    m_nChartNumber = other.m_nChartNumber;
    m_nPersonType = other.m_nPersonType;
    m_nGender = other.m_nGender;
    m_strPlace = other.m_strPlace;
    m_strSecondName = other.m_strSecondName;
    m_strName = other.m_strName;
    m_strTransitName = other.m_strTransitName;
    m_strTransitPlace = other.m_strTransitPlace;
    m_strNotes = other.m_strNotes;
    m_natal = other.m_natal;
    m_transit = other.m_transit;
    m_dPeriodDays = other.m_dPeriodDays;
    m_tCreated = other.m_tCreated;
    m_nAyanamsaType = other.m_nAyanamsaType;
    m_nYearType = other.m_nYearType;
    m_extension = other.m_extension;
}

void CQZDoc::UseSignedZones() {
    m_natalPlace.fZone = ZoneEast(m_natalPlace);
    m_transitPlace.fZone = ZoneEast(m_transitPlace);
    m_extension.signedZones = true;
}

void CQZDoc::SetZoneEast(PlaceData& place, double hoursEast) {
    const float zone = static_cast<float>(hoursEast) + 0.0f;  // no negative zero
    if (place.bWest == 1 && zone > 0.0f) UseSignedZones();
    if (m_extension.signedZones || place.bWest != 1) {
        place.fZone = zone;
    } else {
        place.fZone = -zone + 0.0f;  // west of Greenwich: the older reading's unsigned form
    }
}

}  // namespace qz::chart
