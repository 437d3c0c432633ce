// qz_atlas_build: turns the committed place list (data/atlas/places.tsv.gz) into the SQLite database
// that the atlas searches. Run by the build; usage: qz_atlas_build INPUT.tsv.gz OUTPUT.db
#include <sqlite3.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "places/fold.h"
#include "places/schema.h"

namespace {

using qz::places::FoldName;
using qz::places::kAtlasSchema;
using qz::places::kAtlasSchemaVersion;

// Converts a gzipped, tab-separated place list into the SQLite database that the atlas reads.
// Build takes one line at a time: countries and regions are stored and remembered, and places look
// them up, so those records must come before the places that use them. Names are held in memory
// until the end, sorted by population and only then inserted, because their row numbers serve as
// the search ranking. Errors travel as Failure exceptions to main, which deletes the partial file
// and returns 1; only a finished file is renamed to its final name.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Empty fields are kept, so "a\t\tb" gives three parts and empty text gives one empty part; the
// field counts of the records depend on this. The parts point into the source text, which must
// outlive them.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = s.find(sep, start);
        parts.push_back(
            s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

// The tokenizer folds case and accents but keeps "ё" apart from "е"; Russian writing mostly drops the
// dots, so both the names and the queries are folded to "е".
std::string FoldYo(std::string_view s) {
    std::string out;
    // Each replacement is two bytes for two, so the output has exactly the input's length. Words
    // in the atlas must fold the same letters, or queries would miss the names stored here.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        const auto next = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
        if (c == 0xD1 && next == 0x91) {  // ё
            out += "\xD0\xB5";
            ++i;
        } else if (c == 0xD0 && next == 0x81) {  // Ё
            out += "\xD0\x95";
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Owns the connection and the statements prepared on it; callers use the statements but do not
// finalize them.
class Database {
  public:
    explicit Database(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) Fail("cannot create " + path);
    }
    ~Database() { sqlite3_close_v2(db_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void Exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            // The message belongs to SQLite, so it is copied before being freed and the copy is
            // thrown.
            const std::string text = message ? message : "?";
            sqlite3_free(message);
            throw Failure(text);
        }
    }
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) Fail(sql);
        statements_.push_back(stmt);
        return stmt;
    }
    // Call directly after the failing operation: sqlite3_errmsg describes the most recent call on
    // the connection.
    void Fail(const std::string& what) { throw Failure(what + ": " + sqlite3_errmsg(db_)); }
    // Statements handed out by Prepare are invalid after this.
    void Finish() {
        for (sqlite3_stmt* stmt : statements_) sqlite3_finalize(stmt);
        statements_.clear();
    }
    sqlite3* Handle() { return db_; }

  private:
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
};

// Binds the values in order, runs the statement once and resets it.
class Row {
  public:
    Row(Database& db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    Row& Text(std::string_view v) {
        // SQLite numbers parameters from 1, hence the increment before use. The index does not go
        // back, so each execution takes a new Row.
        sqlite3_bind_text(stmt_, ++index_, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Row& Int(long long v) {
        sqlite3_bind_int64(stmt_, ++index_, v);
        return *this;
    }
    Row& Real(double v) {
        sqlite3_bind_double(stmt_, ++index_, v);
        return *this;
    }
    Row& Null() {
        // Clearing has already left the parameter NULL, but this call also moves the index on,
        // which keeps later values in their columns.
        sqlite3_bind_null(stmt_, ++index_);
        return *this;
    }
    void Run() {
        // An insert returns no rows, so SQLITE_DONE is the one good result. Resetting and clearing
        // then leave the shared statement ready for the next Row.
        if (sqlite3_step(stmt_) != SQLITE_DONE) db_.Fail("insert");
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

  private:
    Database& db_;
    sqlite3_stmt* stmt_;
    int index_ = 0;
};

long long ToInteger(std::string_view s, const char* what, long lineNo) {
    // An empty field is 0, which for a population means unknown. Characters after the number are
    // an error, so "12a" stops the build.
    if (s.empty()) return 0;
    char* end = nullptr;
    const std::string text(s);
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0') throw Failure("line " + std::to_string(lineNo) + ": bad " + what + " '" + text + "'");
    return v;
}

double ToReal(std::string_view s, const char* what, long lineNo) {
    char* end = nullptr;
    const std::string text(s);
    const double v = std::strtod(text.c_str(), &end);
    // Unlike an integer, an empty coordinate is refused: 0 would be a real position.
    if (text.empty() || *end != '\0')
        throw Failure("line " + std::to_string(lineNo) + ": bad " + what + " '" + text + "'");
    return v;
}

void Build(const std::string& input, const std::string& output) {
    gzFile in = gzopen(input.c_str(), "rb");
    if (!in) throw Failure("cannot open " + input);
    // Removes what an interrupted run may have left, since the schema has to be created in an
    // empty file.
    std::remove(output.c_str());
    Database db(output);
    // Without a journal a failed build cannot be rolled back, which is acceptable because main
    // deletes the file. The page size has to be set before the first table is written.
    db.Exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA page_size = 4096;");
    db.Exec(kAtlasSchema);
    // One transaction spans all the inserts, sparing a commit for each row.
    db.Exec("BEGIN");
    sqlite3_stmt* meta = db.Prepare("INSERT INTO meta(key, value) VALUES (?, ?)");
    sqlite3_stmt* country = db.Prepare("INSERT INTO country(code, name, name_ru) VALUES (?, ?, ?)");
    sqlite3_stmt* region = db.Prepare("INSERT INTO region(id, country, code, name) VALUES (?, ?, ?, ?)");
    sqlite3_stmt* zone = db.Prepare("INSERT INTO zone(id, name) VALUES (?, ?)");
    sqlite3_stmt* place = db.Prepare(
        "INSERT INTO place(id, name, ascii, name_ru, region, country, lat, lon, population, zone) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt* placeName = db.Prepare(
        "INSERT INTO place_name(rowid, name, place, country, region, alternate) VALUES (?, ?, ?, ?, ?, ?)");
    // The name and its ASCII form often fold to the same key for the same place; the repeat is
    // ignored instead of failing.
    sqlite3_stmt* placeKey = db.Prepare("INSERT OR IGNORE INTO place_key(key, place) VALUES (?, ?)");
    sqlite3_stmt* areaName = db.Prepare("INSERT INTO area_name(name, country, region) VALUES (?, ?, ?)");

    // std::less<> lets the maps be searched with a string_view without first making a string.
    std::map<std::string, long long, std::less<>> regions, zones;
    std::map<std::string, bool, std::less<>> countries;
    // Kept until all lines are read, because the order of insertion depends on every population.
    struct Names {
        long long id, population, region;
        std::string country;
        std::vector<std::pair<std::string, bool>> spellings;  // folded text, alternate
    };
    std::vector<Names> names;
    std::string sources;
    long lineNo = 0, placeCount = 0;
    std::string line;
    char buffer[16384];
    while (gzgets(in, buffer, sizeof buffer)) {
        line += buffer;
        // gzgets returns at most 16383 characters, so a line of 40,000 arrives in three pieces
        // that are joined here. The last line may lack a newline, which is why the end of the file
        // also completes a line.
        if (line.empty() || line.back() != '\n') {
            if (!gzeof(in)) continue;
        }
        ++lineNo;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        const std::string_view text = line;
        if (text.empty()) {
        } else if (text[0] == '#') {
            // Drops the "#" and one following space, and keeps the rest for the sources row.
            sources += std::string(text.substr(text.size() > 1 && text[1] == ' ' ? 2 : 1)) + '\n';
        } else {
            const auto f = Split(text, '\t');
            const std::string where = "line " + std::to_string(lineNo);
            // The field count is part of the test, so a record with a missing or extra tab ends as
            // an unknown record.
            if (f[0] == "C" && f.size() == 5) {
                Row(db, country).Text(f[1]).Text(f[2]).Text(f[3]).Run();
                countries[std::string(f[1])] = true;
                // The code is stored as an area name beside the names, which lets "London, GB"
                // narrow a search. The NULL region marks the row as a whole country.
                for (std::string_view name : {f[1], f[2], f[3]})
                    if (!name.empty()) Row(db, areaName).Text(FoldYo(name)).Text(f[1]).Null().Run();
                // Splitting an empty field would give one empty alias, and so a blank row.
                if (!f[4].empty())
                    for (std::string_view alias : Split(f[4], '|'))
                        Row(db, areaName).Text(FoldYo(alias)).Text(f[1]).Null().Run();
            } else if (f[0] == "R" && f.size() == 3) {
                const size_t dot = f[1].find('.');
                if (dot == std::string_view::npos) throw Failure(where + ": region code without country");
                const long long id = static_cast<long long>(regions.size()) + 1;
                // Remembered under the full code, as "GB.ENG", while the table stores "GB" and
                // "ENG" apart. Places rebuild the full code to find the id.
                regions.emplace(std::string(f[1]), id);
                const std::string_view cc = f[1].substr(0, dot);
                Row(db, region).Int(id).Text(cc).Text(f[1].substr(dot + 1)).Text(f[2]).Run();
                Row(db, areaName).Text(FoldYo(f[2])).Text(cc).Int(id).Run();
            } else if (f[0] == "P" && f.size() == 12) {
                const long long id = ToInteger(f[1], "id", lineNo);
                // The atlas joins each place to its country, so a place without one would never be
                // loaded.
                if (!countries.count(f[5])) throw Failure(where + ": unknown country " + std::string(f[5]));
                auto z = zones.find(f[9]);
                if (z == zones.end()) {
                    // Zones are numbered as they first appear: 1, 2 and so on. The row is written
                    // only on that first appearance.
                    z = zones.emplace(std::string(f[9]), static_cast<long long>(zones.size()) + 1).first;
                    Row(db, zone).Int(z->second).Text(f[9]).Run();
                }
                // Region 0 stands for none; real ids start at 1.
                Names entry{id, ToInteger(f[8], "population", lineNo), 0, std::string(f[5]), {}};
                Row row(db, place);
                row.Int(id).Text(f[2]).Text(f[3]).Text(f[10]);
                // An unknown region, unlike an unknown country, is no error: the place is kept
                // with NULL. One of the two branches must bind the fifth column, or the values
                // after it would shift.
                const auto r = regions.find(std::string(f[5]) + "." + std::string(f[4]));
                if (!f[4].empty() && r != regions.end()) {
                    row.Int(r->second);
                    entry.region = r->second;
                } else {
                    row.Null();
                }
                row.Text(f[5])
                    .Real(ToReal(f[6], "latitude", lineNo))
                    .Real(ToReal(f[7], "longitude", lineNo))
                    .Int(entry.population)
                    .Int(z->second)
                    .Run();
                // The order carries meaning: positions 0 to 2 are the place's own names, and
                // everything from 3 on is marked alternate. Only the first three get a key for
                // exact matches.
                std::vector<std::string_view> spellings{f[2], f[3], f[10]};
                if (!f[11].empty())
                    for (std::string_view name : Split(f[11], '|')) spellings.push_back(name);
                // Only the place's own names count as typed in full: alternates hold stray forms
                // (New York City knows "York").
                for (size_t i = 0; i < spellings.size(); ++i) {
                    if (spellings[i].empty()) continue;
                    entry.spellings.emplace_back(FoldYo(spellings[i]), i >= 3);
                    if (i < 3) Row(db, placeKey).Text(FoldName(spellings[i])).Int(id).Run();
                }
                names.push_back(std::move(entry));
                ++placeCount;
            } else {
                throw Failure(where + ": unknown record");
            }
        }
        // Lines are built by appending, so the text has to be emptied once a whole line is
        // handled.
        line.clear();
    }
    // gzgets returns null both at the end and on an error; gzeof tells them apart and must be
    // asked before the file is closed.
    const bool readError = !gzeof(in);
    gzclose(in);
    if (readError) throw Failure("cannot read " + input);
    // Largest population first; the id settles ties, so the same input gives the same order.
    std::sort(names.begin(), names.end(), [](const Names& a, const Names& b) {
        return a.population != b.population ? a.population > b.population : a.id < b.id;
    });
    long long rowid = 0;
    for (const Names& entry : names) {
        // All spellings of a place take consecutive rowids: three for the largest place are 1 to
        // 3, and the next place starts at 4. This is why the atlas reads more rows than it wants
        // places.
        for (const auto& [spelling, alternate] : entry.spellings) {
            Row row(db, placeName);
            row.Int(++rowid).Text(spelling).Int(entry.id).Text(entry.country);
            if (entry.region)
                row.Int(entry.region);
            else
                row.Null();
            row.Int(alternate ? 1 : 0).Run();
        }
    }
    // Atlas::Open compares this value with its own layout version and refuses the file if they
    // differ.
    Row(db, meta).Text("schema").Text(std::to_string(kAtlasSchemaVersion)).Run();
    Row(db, meta).Text("places").Text(std::to_string(placeCount)).Run();
    Row(db, meta).Text("countries").Text(std::to_string(countries.size())).Run();
    Row(db, meta).Text("sources").Text(sources).Run();
    db.Finish();
    db.Exec("COMMIT");
    // Runs after COMMIT because VACUUM cannot work inside a transaction. The indexes are built
    // once over the full table rather than updated with each insert; the one on latitude serves
    // the nearest-place scan.
    db.Exec(
        "INSERT INTO place_name(place_name) VALUES ('optimize');"
        "INSERT INTO area_name(area_name) VALUES ('optimize');"
        "CREATE INDEX place_country ON place(country);"
        "CREATE INDEX place_lat ON place(lat);"
        "ANALYZE; VACUUM;");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qz_atlas_build INPUT.tsv.gz OUTPUT.db\n");
        return 2;
    }
    // Written under a temporary name first, so that an interrupted build leaves no half database.
    const std::string output = argv[2];
    // The suffix keeps the partial file in the same folder, so the rename stays within one file
    // system and replaces an older database in one step.
    const std::string partial = output + ".part";
    try {
        // The connection is local to Build and closed by the time it returns, so the file is
        // complete before it is renamed.
        Build(argv[1], partial);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qz_atlas_build: %s: %s\n", argv[1], e.what());
        std::remove(partial.c_str());
        return 1;
    }
    if (std::rename(partial.c_str(), output.c_str()) != 0) {
        std::fprintf(stderr, "qz_atlas_build: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
