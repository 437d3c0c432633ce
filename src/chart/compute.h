// The chart computation: the transit and natal positions, speeds, signs, houses, nakshatras, divisional
// charts, aspects, tallies, arudhas, astakavarga, karakas and special points of a chart record, and the
// transit-only recomputation. The per-body passes are exported for tests and tools.
#pragma once

#include <span>
#include <string>

#include "astro/engine.h"
#include "chart/qzdoc.h"
#include "chart/translate.h"

namespace qz::chart {

// Recomputes every derived member of both the transit and the natal chart from the input members with
// the chart's engine. Without signed zones, a western place's positive zone is stored back negated.
void ComputeChart(CQZDoc& doc);

// ComputeChart of each chart, the same values; classic charts are computed four side by side, each
// lane of the engine's vector pass a chart (where the processor has AVX2).
void ComputeCharts(std::span<CQZDoc* const> docs);

// Recomputes the transit entry aCharts[0] of bodies 0..18, m_transitSun and m_bTransitDay from the
// transit moment and place; the natal chart is left as it was.
void ComputeTransit(CQZDoc& doc);

// The engine that computes a moment T of the chart: its choice (m_extension.engine, m_extension.node), or the
// classic series where the precise engine does not reach.
const astro::Engine& EngineFor(const CQZDoc& doc, double t);
// Whether the birth chart was computed by the precise engine (the reports then name it).
bool PreciseInEffect(const CQZDoc& doc);
// What the reports show of the engine: "Precise, mean node" or "Precise, true node" for a chart the
// precise engine computed, empty for the classic series (whose pages stay as they always were).
std::string EngineLabel(const CQZDoc& doc);

// The status line of a computed chart: " CHART No. 1  05.03.2007 14:07:09  43n08 131e54 Zone:10". The
// desktop program shows it after a computation; qzchart's summary prints it.
std::string ChartStatusLine(const CQZDoc& doc);
// The status line after the transit alone was computed.
inline constexpr const char* kTransitStatusLine = QZ_TR_NOOP("Status", " Get Current Transit Interpretation");

// Sign 0..11 of a longitude in [0, 360).
int SignOf(double lon);
// Whole-sign house 0..11 of a sign counted from the Lagna's sign.
int HouseFrom(int sign, int lagnaSign);
// Nakshatra 0..26 and pada 0..3 of a longitude in [0, 360).
int NakshatraOf(double lon);
int PadaOf(double lon);

// Degrees, minutes and seconds within the sign, nakshatra and pada of a body from its dLon.
void SetDegreesAndNakshatra(CBodyRecord& body);

// House class of a house number 1..12: 1 kendra, 2 trikona, 3 dusthana, 4 other.
int HouseClass(int house);

// Aspect value received by a body in sign `target` from body `from` (1..9) in sign `source`:
// 0 none, 1 graha aspect, 2 same sign, 3 sign aspect, 4 both.
int AspectValue(int target, int from, int source);

// House classes and aspects of bodies 0..9 in the D-1 (CBodyRecord::aAspect) and in every chart entry.
void ComputeAspects(CQZDoc& doc);

// Tallies and the longitude order inside each house for chart entry k (0..24).
void ComputeTallies(CQZDoc& doc, int k);
// The same for every entry (on AVX2 where the processor has it; the same values).
void ComputeAllTallies(CQZDoc& doc);

}  // namespace qz::chart
