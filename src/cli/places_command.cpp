// qzchart places.
#include "cli/places_command.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "cli/exit_status.h"
#include "cli/json.h"

namespace qz::cli {

namespace {

// The shortest text that reads back as the same double: the gazetteer's own digits.
std::string Shortest(double v) {
    // to_chars writes no terminating NUL, so the string is built from the range up to end. The
    // longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters and fits
    // in the buffer.
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("null");
}

// Counts the bytes that do not have the form 10xxxxxx, so each UTF-8 character counts once, by its
// lead byte: "Zürich" is 7 bytes but 6 columns.
std::size_t Columns(const std::string& utf8) {
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

constexpr std::size_t kColumns = 7;
using Row = std::array<std::string, kColumns>;
// Numbers are right-aligned.
constexpr std::array<bool, kColumns> kRight = {false, false, false, true, true, false, true};

}  // namespace

// Works in two passes, because no line can be padded until the widest cell of each column is
// known, the header included.
std::string PlacesTable(const std::vector<places::Place>& found) {
    std::vector<Row> rows = {{"name", "region", "country", "latitude", "longitude", "zone", "population"}};
    for (const places::Place& p : found) {
        // Cells follow the order of the header row and of kRight. A population of zero or less
        // becomes an empty cell.
        rows.push_back({p.name, p.region, p.country, Shortest(p.latitude), Shortest(p.longitude), p.zone,
                        p.population > 0 ? std::to_string(p.population) : std::string()});
    }
    std::array<std::size_t, kColumns> width{};
    for (const Row& r : rows) {
        for (std::size_t i = 0; i < kColumns; ++i) width[i] = std::max(width[i], Columns(r[i]));
    }
    std::string out;
    for (const Row& r : rows) {
        std::string line;
        for (std::size_t i = 0; i < kColumns; ++i) {
            // The width is the maximum over these same rows, so this unsigned subtraction cannot
            // wrap. Padding by size() instead would misalign names with non-ASCII letters.
            const std::string pad(width[i] - Columns(r[i]), ' ');
            if (i > 0) line += "  ";
            // An empty last cell is all padding, so the trim below ends such a line right after
            // its zone.
            line += kRight[i] ? pad + r[i] : r[i] + pad;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
    }
    return out;
}

std::string PlacesJson(const std::vector<places::Place>& found) {
    if (found.empty()) return "[]\n";
    std::string out = "[\n";
    for (std::size_t i = 0; i < found.size(); ++i) {
        const places::Place& p = found[i];
        out += "  {\"name\": " + JsonQuote(p.name);
        out += ", \"region\": " + JsonQuote(p.region);
        out += ", \"country\": " + JsonQuote(p.country);
        out += ", \"lat\": " + Shortest(p.latitude);
        out += ", \"lon\": " + Shortest(p.longitude);
        out += ", \"tz\": " + JsonQuote(p.zone);
        out += ", \"population\": " + (p.population > 0 ? std::to_string(p.population) : std::string("null"));
        // JSON allows no comma after the last element: of two places, the first ends in "},", the
        // second in "}".
        out += i + 1 < found.size() ? "},\n" : "}\n";
    }
    return out + "]\n";
}

int RunPlaces(const CommandLine& cl) {
    places::AtlasError error;
    const std::unique_ptr<places::Atlas> atlas = places::Atlas::Open(places::AtlasPath(), &error);
    if (!atlas) return Fail(kExitFile, "cannot open the atlas \"" + error.path + "\": " + error.message);
    const std::vector<places::Place> found =
        atlas->Search(cl.query, places::SearchOptions{cl.country, cl.limit});
    // Tested before the empty case, so that a program asking for JSON gets "[]" and not the note.
    // Finding nothing still returns 0.
    if (cl.json) {
        std::fputs(PlacesJson(found).c_str(), stdout);
    } else if (found.empty()) {
        Note("no place of the atlas matches '" + cl.query + "'" +
             (cl.country.empty() ? std::string() : " in " + cl.country));
    } else {
        std::fputs(PlacesTable(found).c_str(), stdout);
    }
    return 0;
}

}  // namespace qz::cli
