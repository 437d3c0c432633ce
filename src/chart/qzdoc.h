// The chart record: the birth and transit data a user typed, and everything the computation derives
// from them (positions, divisional charts, tallies, special points). One CQZDoc per open chart.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "astro/ephemeris.h"
#include "chart/extension.h"
#include "chart/moment.h"

namespace qz::chart {

inline constexpr int kBodyCount = 20;   // m_bodies: 0..18 chart bodies, 19 the work record
inline constexpr int kChartCount = 25;  // aCharts: 0 transit, 1..24 D-1 .. D-150
inline constexpr int kHouseCount = 12;
inline constexpr int kPointCount = 51;    // m_points
inline constexpr int kKarakaCount = 8;    // AK, AmK, BK, MK, PiK, PK, GK, DK
inline constexpr int kTallyBytes = 9;     // bytes per chart in CHouseRecord::aTally
inline constexpr int kAspectCount = 10;   // [0] house class, [1..9] aspects from Sun .. Ketu
inline constexpr int kTallyBodies = 10;   // bodies 0..9 take part in tallies, aspects and ordering
inline constexpr int kSpeedBodies = 13;   // bodies 0..12 get speeds and the retrograde flag
inline constexpr int kSignedBodies = 19;  // bodies 0..18 get signs, houses and divisional charts

// Index of a body in m_bodies.
enum BodyIndex : int {
    kBodyLagna = 0,
    kBodySun,
    kBodyMoon,
    kBodyMars,
    kBodyMercury,
    kBodyJupiter,
    kBodyVenus,
    kBodySaturn,
    kBodyRahu,
    kBodyKetu,
    kBodyUranus,
    kBodyNeptune,
    kBodyPluto,
    kBodyBhavaLagna,
    kBodyHoraLagna,
    kBodyGhatiLagna,
    kBodySriLagna,
    kBodyMandi,
    kBodyGulika,
    kBodyWork,
};

// Sunrise data of a day, Modified Julian Dates of universal time.
struct SunTimes {
    double dSunrise = 0.0;
    double dSunset = 0.0;
    double dDayStart = 0.0;
    double dSunLon = 0.0;  // sidereal longitude of the Sun at the day's start
};

// A sign or house byte modulo 12, looked up: the passes over the charts take it thousands of times a
// chart, and a byte's remainder by 12 is a multiply, shifts and a subtraction.
struct Mod12Table {
    std::uint8_t v[256] = {};
    constexpr Mod12Table() {
        for (int i = 0; i < 256; ++i) v[i] = static_cast<std::uint8_t>(i % 12);
    }
};
inline constexpr Mod12Table kMod12;
inline int Mod12(std::uint8_t b) {
    return kMod12.v[b];
}

// One body in one chart (transit or a divisional chart).
struct ChartEntry {
    double dLon = 0.0;
    std::uint8_t nSign = 0;
    std::uint8_t nHouse = 0;      // counted from the Lagna's sign in the same chart
    std::uint8_t nOrder = 0;      // rank by longitude among bodies 0..9 in the same house
    std::uint8_t nNakshatra = 0;  // transit entry only
    std::uint8_t aAspect[kAspectCount] = {};
    std::uint8_t aBindu[12] = {};
    std::uint8_t aBinduReduced[12] = {};
};

// One body of the chart: the engine's position fields plus everything derived from them.
class CBodyRecord : public astro::BodyPosition {
  public:
    CBodyRecord() = default;
    CBodyRecord(const CBodyRecord&) = default;
    CBodyRecord& operator=(const CBodyRecord&) = default;
    CBodyRecord(CBodyRecord&&) = default;
    CBodyRecord& operator=(CBodyRecord&&) = default;
    virtual ~CBodyRecord() = default;

    double dNavLon = 0.0;  // same as aCharts[9].dLon
    double dSpeed = 0.0;   // degrees per day (Lagna: per hour); negative = retrograde
    double dSec = 0.0;     // arc-seconds of dLon within its arc-minute
    int nSign = 0;
    int nHouse = 0;
    int nDeg = 0;
    int nMin = 0;
    int nNavSign = 0;
    int nNavHouse = 0;
    int nNakshatra = 0;
    int nPada = 0;
    int nKaraka = 0;  // 0 AK .. 7 DK; 8 for the Lagna and Ketu
    int bRetro = 0;
    int aAspect[kAspectCount] = {};
    ChartEntry aCharts[kChartCount] = {};
};

// One house (counted from the Lagna's sign): nine tally bytes for each of the 25 charts.
class CHouseRecord {
  public:
    CHouseRecord() = default;
    CHouseRecord(const CHouseRecord&) = default;
    CHouseRecord& operator=(const CHouseRecord&) = default;
    CHouseRecord(CHouseRecord&&) = default;
    CHouseRecord& operator=(CHouseRecord&&) = default;
    virtual ~CHouseRecord() = default;

    // [0] bodies 0..9, [1] Sun..Saturn, [2] Sun..Ketu, [3] malefics, [4] benefics, [5] [6] cleared,
    // [7] arudha sign, [8] unused.
    std::uint8_t aTally[kChartCount][kTallyBytes] = {};
};

// A special lagna, upagraha or saham.
struct SpecialPoint {
    double dLon = 0.0;
    double dSec = 0.0;
    std::uint8_t nSign = 0;
    std::uint8_t nHouse = 0;
    std::uint8_t nDeg = 0;
    std::uint8_t nMin = 0;
    std::uint8_t nHouseFromMoon = 0;
    std::uint8_t nHouseFromSun = 0;
    std::uint8_t nNavSign = 0;
    std::uint8_t nNavHouse = 0;
    std::uint8_t nNakshatra = 0;
    std::uint8_t nPada = 0;
};

// The place a new chart is made at and "Current Transit" is taken for: a row of the place table or a
// place typed by hand, with its name (code page 1251). Its fZone is hours east of Greenwich, signed
// whichever side the place lies on. The default is the table's Vladivostok under its Latin name.
struct HomePlace {
    PlaceData place{2, 43, 8, 131, 54, 0, 0, 10.0f};
    std::string name = "Vladivostok";
};

// The chart document's record. Input members carry the defaults of a new chart except the moments;
// derived members are zero until the first computation. Copyable by value.
class CQZDoc {
  public:
    // Input data.
    PlaceData m_natalPlace{2, 43, 8, 131, 54, 0, 0, 10.0f};
    PlaceData m_transitPlace{2, 43, 8, 131, 54, 0, 0, 10.0f};
    int m_nChartNumber = 1;  // 0..1000000000
    int m_nPersonType = 0;   // 0..16
    int m_nGender = 0;       // 0 none, 1 male, 2 female
    std::string m_strPlace = "Vladivostok";
    std::string m_strSecondName = "Event";
    std::string m_strName = "Current";
    std::string m_strTransitName = "Default New Transit";
    std::string m_strTransitPlace = "Vladivostok";
    std::string m_strNotes = "New Chart, generated on Current moment and place...";

    // Derived data.
    CHouseRecord m_houses[kHouseCount];
    CBodyRecord m_bodies[kBodyCount];
    SpecialPoint m_points[kPointCount];

    // Input data.
    MomentData m_natal;
    MomentData m_transit;
    double m_dPeriodDays = 30.0;

    // Derived data.
    double m_dAyanamsa = 0.0;
    double m_dYearLength = 0.0;
    SunTimes m_natalSun;
    SunTimes m_transitSun;

    // Input data.
    std::int64_t m_tCreated = 0;  // seconds since 1970-01-01 UTC
    int m_nAyanamsaType = 1;      // 0 tropical, 1 Lahiri, 2 Raman (the engine knows 0..10)
    int m_nYearType = 1;          // 0 365.2425, 1 360, 2 365.25 days
    ChartExtension m_extension;   // what the chart file keeps after its 49 fields (and the engine choice)

    // Derived data.
    int m_bDayBirth = 0;
    int m_bTransitDay = 0;
    int m_aKaraka[kKarakaCount] = {};  // body index of AK, AmK, BK, MK, PiK, PK, GK, DK

    // Takes every input member of another chart and keeps the derived ones, which the next computation
    // overwrites: a record reused chart after chart (qzchart batch) without copying the whole of it.
    void AssignInputs(const CQZDoc& other);

    // A new chart: the defaults, the present moment at the default place as birth and transit moment,
    // the creation stamp, then the full computation. Returns true.
    bool OnNewDocument();
    // The same for a given instant (seconds since 1970 UTC) at a given place: the birth moment is the
    // clock reading of the place's zone at that instant, whatever zone the computer is set to.
    void NewDocumentAt(std::time_t now, const HomePlace& home = HomePlace{});
    // The input part of that alone, without the computation.
    void NewInputAt(std::time_t now, const HomePlace& home = HomePlace{});

    // The zone of one of the chart's places in hours east of Greenwich, however the chart reads it.
    float ZoneEast(const PlaceData& place) const { return SignedZone(place, m_extension.signedZones); }
    // Reads both places' zones as signed from now on; what they mean does not change.
    void UseSignedZones();
    // Stores a zone of hours east into place (one of the chart's places, or the place that is to replace
    // one), in the form the chart reads it. A western place with a zone east of Greenwich makes the
    // chart's zones signed; otherwise the zone is stored as the older reading has it (unsigned at a
    // western longitude), so that every chart that needs no extension saves the bytes it always did.
    void SetZoneEast(PlaceData& place, double hoursEast);

    // Text helpers for the status bar, page headers, reports and the exchange buffer (format.cpp).
    std::string GetName() const { return m_strName; }
    std::string GetSecondName() const { return m_strSecondName; }
    std::string GetPlace() const { return m_strPlace; }
    std::string GetTransitName() const { return m_strTransitName; }
    std::string FormatChartNumber() const;
    static std::string FormatWeekday(int n);
    std::string FormatCreated() const;
    std::string FormatNatalPlace() const;
    std::string FormatTransitPlace() const;
    std::string FormatNatalDate() const;
    std::string FormatTransitDate() const;
    std::string FormatPeriod() const;
    static std::string FormatMjd(double mjd);
    std::string FormatAyanamsa() const;
};

}  // namespace qz::chart
