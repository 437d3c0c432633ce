// Sunrise and sunset of the birth and transit days, the time-based special lagnas (Bhava, Hora, Ghati),
// Sri Lagna, the upagrahas Mandi and Gulika, the five shadow points and the Tajaka sahams.
#pragma once

#include <span>

#include "astro/engine.h"
#include "chart/qzdoc.h"

namespace qz::chart {

// Sunrise and sunset, Modified Julian Dates of universal time.
struct SunriseSunset {
    double dSunrise = 0.0;
    double dSunset = 0.0;
};

// Sunrise and sunset of the civil day whose noon is noonMjd (a whole MJD + 0.5) at an east longitude
// and north latitude in degrees. The Sun's centre on the geometric horizon, no refraction; the Sun is
// taken at local mean noon, and where it neither rises nor sets that day (polar day or night) the half
// day arc is 6 hours around apparent noon. `work` receives the engine's Sun.
SunriseSunset SunriseAndSunset(astro::BodyPosition& work, double noonMjd, double eastLon, double lat,
                               const astro::Engine& engine = astro::ClassicEngine());

// Sunrise data of a moment: localMjd is the local clock reading, day tells whether the Sun is up. By day
// the sunrise and sunset around the moment; by night the sunset that began the night, the sunrise that
// ends it, and the sunrise of the day before that sunset as the day's start. dSunLon is the Sun's
// sidereal longitude at the day's start for the given ayanamsa type.
SunTimes ComputeSunTimes(astro::BodyPosition& work, double localMjd, bool day, double eastLon, double lat,
                         int ayanamsaType, const astro::Engine& engine = astro::ClassicEngine());

// Index 0..6 of Saturn's eighth part of the day (day = true) or of the night for a weekday 0 Sunday ..
// 6 Saturday. The parts of a day begin with the weekday's lord, those of a night with the lord of the
// fifth weekday from it.
int SaturnPart(int weekday, bool day);

// Moments (MJD of universal time) of Mandi, the start of Saturn's part, and Gulika, its middle, for a
// moment given as its local clock MJD and weekday. A night moment in the first half of its clock day
// (after midnight, before dawn) belongs to the night that began on the previous weekday.
struct UpagrahaMoments {
    double dMandi = 0.0;
    double dGulika = 0.0;
};
UpagrahaMoments MandiGulikaMoments(const SunTimes& sun, double localMjd, int weekday, bool day);

// Sri Lagna: the Lagna moved on by the fraction of its nakshatra the Moon has travelled, as a fraction
// of the whole circle. Longitudes in degrees, result in [0, 360).
double SriLagna(double lagna, double moon);

// Tajaka saham C + A - B by day and C + B - A by night, with 30 degrees added when C does not stand in
// the arc from the subtracted point forward to the other one. Degrees, result in [0, 360).
double SahamLongitude(double a, double b, double c, bool day);

// Sign, houses from the Lagna, Moon and Sun, degrees, minutes, seconds, navamsa, nakshatra and pada of
// a special point at longitude lon in [0, 360).
void SetPointPosition(SpecialPoint& point, double lon, int lagnaSign, int moonSign, int sunSign,
                      int lagnaNavSign);

// Sunrise data of chart entry 0 (transit) or 1 (natal) into m_transitSun or m_natalSun, then the
// longitudes of Bhava, Hora, Ghati and Sri Lagna, Mandi and Gulika into aCharts[chart].dLon of bodies
// 13..18, with the chart's engine for its moment. Needs the normalised moment, the day flag and the
// chart's Lagna and Moon; body 19 is the work record.
void ComputeSunAndSpecialLagnas(CQZDoc& doc, int chart);

// The same for several chart entries at once (each chart, entry: 0 transit, 1 natal), their moments
// computed as lanes of the classic engine's vector pass: the same values as ComputeSunAndSpecialLagnas
// entry by entry, for charts of the classic engine. The work record is left as the last entry of its
// chart leaves it, so a chart's natal entry goes after its transit entry.
struct SpecialLagnaJob {
    CQZDoc* doc;
    int chart;
};
inline constexpr int kMaxSpecialJobs = 8;
void ComputeSunAndSpecialLagnasLanes(std::span<const SpecialLagnaJob> jobs);

// The 51 natal special points m_points from the D-1 longitudes and the D-1 signs of the Lagna, the Moon
// and the Sun and the Lagna's navamsa sign.
void ComputeSpecialPoints(CQZDoc& doc);

}  // namespace qz::chart
