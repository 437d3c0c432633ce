// The events command.
#include "cli/events_command.h"

#include <cstdio>

#include "chart/names.h"
#include "cli/exit_status.h"
#include "cli/json.h"
#include "places/chart_place.h"

namespace qz::cli {

namespace {

using events::EventKind;
using events::Which;

// Without --kind: every kind but the divisional charts, which need a chart named.
constexpr EventKind kDefaultKinds[] = {EventKind::kSign,    EventKind::kNakshatra, EventKind::kPada,
                                       EventKind::kStation, EventKind::kDasa,      EventKind::kTithi};

// An instant read directly as clock seconds, with no zone applied, is the UTC reading, so only the
// Z has to be added.
std::string Utc(events::Instant t) {
    return events::IsoText(events::ReadingOfClockSeconds(t)) + "Z";
}

// The transit place's clock: its zone's history when the place came from the atlas.
std::string Local(events::Instant t, const chart::CQZDoc& doc, const events::ZoneHistory& history) {
    return events::IsoText(events::ReadingAt(doc, Which::kTransit, t, history));
}

}  // namespace

std::vector<events::Event> ListEvents(const CommandLine& cl, const chart::CQZDoc& doc) {
    std::vector<events::EventQuery> queries;
    // A kind given with --kind is searched alone, with the varga entry SetKind stored beside it.
    // Without one the default kinds are queried with varga 0, since kVarga is not among them.
    if (cl.eventKind) {
        queries.push_back({*cl.eventKind, cl.body, cl.varga, -1});
    } else {
        for (EventKind k : kDefaultKinds) queries.push_back({k, cl.body, 0, -1});
    }
    const events::ZoneHistory history = places::ZoneHistoryOf(doc, chart::Side::Transit);
    // Both ends are read on the transit place's clock through the same zone history: a --from of
    // 12:00 at a place three hours ahead of UTC starts the scan at 09:00 UTC. FinishEvents has
    // refused a command line without either, so both can be dereferenced here.
    const events::Instant from = events::InstantOfReading(doc, Which::kTransit, *cl.from, history);
    const events::Instant to = events::InstantOfReading(doc, Which::kTransit, *cl.to, history);
    std::vector<events::Event> list = events::EventSearch(doc).Scan(queries, from, to);
    // --body keeps the events of that body: a period whose lord it is, the Moon's tithis.
    if (cl.body >= 0) std::erase_if(list, [&](const events::Event& e) { return e.body != cl.body; });
    return list;
}

std::string EventsText(const std::vector<events::Event>& list, const chart::CQZDoc& doc) {
    const events::ZoneHistory history = places::ZoneHistoryOf(doc, chart::Side::Transit);
    std::string out;
    for (const events::Event& e : list) {
        out += Local(e.at, doc, history) + "  " + Utc(e.at) + "  " + events::DescribeEvent(e) + "\n";
    }
    return out;
}

std::string EventsJson(const std::vector<events::Event>& list, const chart::CQZDoc& doc) {
    const events::ZoneHistory history = places::ZoneHistoryOf(doc, chart::Side::Transit);
    JsonWriter json;
    json.BeginArray();
    for (const events::Event& e : list) {
        // A flat object keeps each event on one line of the indented array.
        json.BeginObject(true);
        json.Key("kind").Text(events::KindWord(e.kind, e.varga));
        json.Key("body").Text(chart::BodyName(e.body));
        json.Key("index").Int(e.index);
        json.Key("jd_ut").Double(events::JulianDayOf(e.at));
        json.Key("utc").Text(Utc(e.at));
        json.Key("local").Text(Local(e.at, doc, history));
        json.EndObject();
    }
    json.EndArray();
    return json.Str() + "\n";
}

// A chart that cannot be loaded ends the command with kExitFile before anything reaches standard
// output; a warning from the load is printed and the listing goes on. A UsageError thrown by
// ChartForCommand passes through here to the caller.
int RunEvents(const CommandLine& cl) {
    chart::CQZDoc doc;
    const chart::FileResult loaded = ChartForCommand(cl, doc);
    if (!loaded) return Fail(kExitFile, loaded.message);
    Warn(loaded.warning);
    const std::vector<events::Event> list = ListEvents(cl, doc);
    const std::string text = cl.json ? EventsJson(list, doc) : EventsText(list, doc);
    std::fputs(text.c_str(), stdout);
    return 0;
}

}  // namespace qz::cli
