// JSON form of the chart record for qzchart json.
#include "cli/record_json.h"

#include "cli/json.h"

namespace qz::cli {

namespace {

using namespace qz::chart;

// Serialises a chart record by walking it member by member and feeding one JsonWriter, which
// gathers the text until ChartJson takes it at the end. The helpers share that writer, so the
// order of calls is the order of the output, and each Begin needs its matching End. Helpers that
// take a key write a whole named member; those without one write an element of an array the caller
// has already opened. Key names are string literals, so renaming a member in the record does not
// rename it in the JSON.
template <class T, std::size_t N>
void IntArray(JsonWriter& w, const char* key, const T (&a)[N]) {
    w.Key(key);
    w.BeginArray(true);
    for (const T& v : a) w.Int(v);
    w.EndArray();
}

// Serves both the natal and the transit place, so a key added here appears in both objects.
void Place(JsonWriter& w, const char* key, const PlaceData& p) {
    w.Key(key);
    w.BeginObject();
    w.Key("nPlaceIndex").Int(p.nPlaceIndex);
    w.Key("nLatDeg").Int(p.nLatDeg);
    w.Key("nLatMin").Int(p.nLatMin);
    w.Key("nLonDeg").Int(p.nLonDeg);
    w.Key("nLonMin").Int(p.nLonMin);
    w.Key("bWest").Int(p.bWest);
    w.Key("bSouth").Int(p.bSouth);
    w.Key("fZone").Double(p.fZone);
    w.EndObject();
}

// Shared by m_natal and m_transit, which therefore keep the same shape.
void Moment(JsonWriter& w, const char* key, const MomentData& m) {
    w.Key(key);
    w.BeginObject();
    w.Key("nYear").Int(m.nYear);
    w.Key("nMonth").Int(m.nMonth);
    w.Key("nDay").Int(m.nDay);
    w.Key("nHour").Int(m.nHour);
    w.Key("nMinute").Int(m.nMinute);
    w.Key("nSecond").Int(m.nSecond);
    w.Key("nWeekday").Int(m.nWeekday);
    w.Key("dZone").Double(m.dZone);
    w.Key("dMjd").Double(m.dMjd);
    w.Key("nDst").Int(m.nDst);
    w.Key("nLmt").Int(m.nLmt);
    w.Key("nEra").Int(m.nEra);
    w.EndObject();
}

void Sun(JsonWriter& w, const char* key, const SunTimes& s) {
    w.Key(key);
    w.BeginObject();
    w.Key("dSunrise").Double(s.dSunrise);
    w.Key("dSunset").Double(s.dSunset);
    w.Key("dDayStart").Double(s.dDayStart);
    w.Key("dSunLon").Double(s.dSunLon);
    w.EndObject();
}

// Writes no key, because it is called for the elements of a body's aCharts array.
void Entry(JsonWriter& w, const ChartEntry& e) {
    w.BeginObject(true);
    w.Key("dLon").Double(e.dLon);
    w.Key("nSign").Int(e.nSign);
    w.Key("nHouse").Int(e.nHouse);
    w.Key("nOrder").Int(e.nOrder);
    w.Key("nNakshatra").Int(e.nNakshatra);
    IntArray(w, "aAspect", e.aAspect);
    IntArray(w, "aBindu", e.aBindu);
    IntArray(w, "aBinduReduced", e.aBinduReduced);
    w.EndObject();
}

// One element of m_bodies. It carries neither name nor index, so a reader knows the body only by
// its position in the array.
void Body(JsonWriter& w, const CBodyRecord& b) {
    w.BeginObject();
    w.Key("dTropLon").Double(b.dTropLon);
    w.Key("dLon").Double(b.dLon);
    w.Key("dNavLon").Double(b.dNavLon);
    w.Key("dEclLon").Double(b.dEclLon);
    w.Key("dEclLat").Double(b.dEclLat);
    w.Key("dDist").Double(b.dDist);
    w.Key("dSpeed").Double(b.dSpeed);
    w.Key("dRA").Double(b.dRA);
    w.Key("dDecl").Double(b.dDecl);
    w.Key("dHelioLon").Double(b.dHelioLon);
    w.Key("dHelioLat").Double(b.dHelioLat);
    w.Key("dHelioDist").Double(b.dHelioDist);
    // The seconds keep their fraction here, while the summary of qzchart cuts them to whole
    // numbers: 29.97 shows there as 29.
    w.Key("dSec").Double(b.dSec);
    w.Key("nSign").Int(b.nSign);
    w.Key("nHouse").Int(b.nHouse);
    w.Key("nDeg").Int(b.nDeg);
    w.Key("nMin").Int(b.nMin);
    w.Key("nNavSign").Int(b.nNavSign);
    w.Key("nNavHouse").Int(b.nNavHouse);
    w.Key("nNakshatra").Int(b.nNakshatra);
    // The value as stored, counted from zero: the summary adds one, so 0 here is printed there as
    // 1.
    w.Key("nPada").Int(b.nPada);
    w.Key("nKaraka").Int(b.nKaraka);
    w.Key("bRetro").Int(b.bRetro);
    IntArray(w, "aAspect", b.aAspect);
    // Nested arrays: the Key names the array, and each Entry then adds one unnamed object before
    // EndArray closes it.
    w.Key("aCharts");
    w.BeginArray();
    for (const ChartEntry& e : b.aCharts) Entry(w, e);
    w.EndArray();
    w.Key("dGeoDist").Double(b.dGeoDist);
    w.Key("dGeoLat").Double(b.dGeoLat);
    w.Key("dGeoLon").Double(b.dGeoLon);
    w.EndObject();
}

void House(JsonWriter& w, const CHouseRecord& h) {
    w.BeginObject();
    w.Key("aTally");
    w.BeginArray();
    // aTally is two-dimensional and goes out as an array of arrays, one inner array per group.
    // Both loops take their lengths from the record's type, so no count is repeated here.
    for (const auto& group : h.aTally) {
        w.BeginArray(true);
        for (const std::uint8_t v : group) w.Int(v);
        w.EndArray();
    }
    w.EndArray();
    w.EndObject();
}

// An element of m_points, again without a name or index of its own.
void Point(JsonWriter& w, const SpecialPoint& p) {
    w.BeginObject(true);
    w.Key("dLon").Double(p.dLon);
    w.Key("dSec").Double(p.dSec);
    w.Key("nSign").Int(p.nSign);
    w.Key("nHouse").Int(p.nHouse);
    w.Key("nDeg").Int(p.nDeg);
    w.Key("nMin").Int(p.nMin);
    w.Key("nHouseFromMoon").Int(p.nHouseFromMoon);
    w.Key("nHouseFromSun").Int(p.nHouseFromSun);
    w.Key("nNavSign").Int(p.nNavSign);
    w.Key("nNavHouse").Int(p.nNavHouse);
    w.Key("nNakshatra").Int(p.nNakshatra);
    w.Key("nPada").Int(p.nPada);
    w.EndObject();
}

}  // namespace

std::string ChartJson(const CQZDoc& d, bool oneLine) {
    // oneLine goes only to the writer, so both layouts carry the same keys and values in the same
    // order.
    JsonWriter w(oneLine);
    w.BeginObject();
    Place(w, "m_natalPlace", d.m_natalPlace);
    Place(w, "m_transitPlace", d.m_transitPlace);
    w.Key("m_nChartNumber").Int(d.m_nChartNumber);
    w.Key("m_nPersonType").Int(d.m_nPersonType);
    w.Key("m_nGender").Int(d.m_nGender);
    w.Key("m_strPlace").Text(d.m_strPlace);
    w.Key("m_strSecondName").Text(d.m_strSecondName);
    w.Key("m_strName").Text(d.m_strName);
    w.Key("m_strTransitName").Text(d.m_strTransitName);
    w.Key("m_strTransitPlace").Text(d.m_strTransitPlace);
    w.Key("m_strNotes").Text(d.m_strNotes);
    w.Key("m_houses");
    w.BeginArray();
    // House objects hold no number, so the array order is what tells them apart and must stay that
    // of the record.
    for (const CHouseRecord& h : d.m_houses) House(w, h);
    w.EndArray();
    w.Key("m_bodies");
    w.BeginArray();
    for (const CBodyRecord& b : d.m_bodies) Body(w, b);
    w.EndArray();
    w.Key("m_points");
    w.BeginArray();
    for (const SpecialPoint& p : d.m_points) Point(w, p);
    w.EndArray();
    Moment(w, "m_natal", d.m_natal);
    Moment(w, "m_transit", d.m_transit);
    w.Key("m_dPeriodDays").Double(d.m_dPeriodDays);
    w.Key("m_dAyanamsa").Double(d.m_dAyanamsa);
    w.Key("m_dYearLength").Double(d.m_dYearLength);
    Sun(w, "m_natalSun", d.m_natalSun);
    Sun(w, "m_transitSun", d.m_transitSun);
    w.Key("m_tCreated").Int(d.m_tCreated);
    w.Key("m_nAyanamsaType").Int(d.m_nAyanamsaType);
    w.Key("m_nYearType").Int(d.m_nYearType);
    w.Key("m_bDayBirth").Int(d.m_bDayBirth);
    w.Key("m_bTransitDay").Int(d.m_bTransitDay);
    IntArray(w, "m_aKaraka", d.m_aKaraka);
    // The engine choice of a precise chart; a classic chart's record stays as it always was.
    if (d.m_extension.engine == 1) {
        // Both keys are absent unless engine is 1, so a reader must accept a record without them.
        // Any node value other than 1 is written as "mean".
        w.Key("engine").Text("precise");
        w.Key("node").Text(d.m_extension.node == 1 ? "true" : "mean");
    }
    w.EndObject();
    // Taken only after the outermost object is closed. The line end is added by hand, so with
    // oneLine each record makes exactly one line of JSON lines.
    std::string text = w.Take();
    text += '\n';
    return text;
}

}  // namespace qz::cli
