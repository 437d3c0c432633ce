/*
 * Checks place search, lookup by id and nearest-place lookup against the real atlas file named by
 * QZ_TEST_ATLAS. The file is opened once for the suite, and its tests share that one atlas. Many
 * checks look only at the first search result, so they fix the ranking as well as the matching.
 * Expected names, order and coordinates come from the atlas data, so rebuilding it from newer data
 * can change them. The last test stands outside the fixture and opens unusable files itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "chart/cp1251.h"
#include "chart/places.h"
#include "places/atlas.h"
#include "places/zones.h"

namespace qz::places {
namespace {

// GoogleTest builds a new fixture object for each test, so the atlas is held in a static member;
// an ordinary one would mean opening the file again every time.
class AtlasTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        AtlasError error;
        // release() hands ownership to the raw static pointer, and TearDownTestSuite deletes it.
        // If opening failed the pointer is null, which delete accepts.
        atlas_ = Atlas::Open(QZ_TEST_ATLAS, &error).release();
        ASSERT_NE(atlas_, nullptr) << error.path << ": " << error.message;
    }
    static void TearDownTestSuite() {
        delete atlas_;
        atlas_ = nullptr;
    }
    // Dereferences without a check, so it may be used only between suite setup and teardown, not
    // from static initialisers.
    static const Atlas& atlas() { return *atlas_; }

    // The best match, or an empty place.
    static Place First(const std::string& query, const SearchOptions& options = {}) {
        const std::vector<Place> found = atlas().Search(query, options);
        // An empty place makes a failed search show up as a wrong name in the caller's comparison,
        // where front() on an empty vector would be undefined.
        return found.empty() ? Place{} : found.front();
    }

  private:
    static Atlas* atlas_;
};

Atlas* AtlasTest::atlas_ = nullptr;

TEST_F(AtlasTest, HoldsTheWorld) {
    // Lower bounds, not exact counts, so the data can grow without breaking the test.
    EXPECT_GE(atlas().PlaceCount(), 150000);
    EXPECT_GE(atlas().CountryCount(), 240);
    EXPECT_NE(atlas().Sources().find("GeoNames"), std::string::npos);
}

TEST_F(AtlasTest, EveryZoneOfThePlacesIsInTheSystemsDatabase) {
    const std::vector<std::string> zones = atlas().Zones();
    // Guards the loop below, which would pass without checking anything if the list were empty.
    EXPECT_GT(zones.size(), 300u);
    for (const std::string& zone : zones) EXPECT_TRUE(ZoneExists(zone)) << zone;
}

// One search and the front result it must give. The query may be in any script, but name is the
// atlas's main name in Latin letters and country is the two-letter code.
struct Expected {
    const char* query;
    const char* name;
    const char* country;
};

TEST_F(AtlasTest, FindsWhatTheUserMostLikelyMeans) {
    // clang-format off
    const Expected cases[] = {
        {"new y",                   "New York City",    "US"},  // prefix of two words
        {"sao paulo",               "São Paulo",        "BR"},  // without accents
        {"SÃO PAULO",               "São Paulo",        "BR"},  // any case
        {"paulo",                   "São Paulo",        "BR"},  // a later word of the name
        {"lond",                    "London",           "GB"},  // the most populous London
        {"London, Canada",          "London",           "CA"},  // narrowed by country name
        {"London, GB",              "London",           "GB"},  // ... by country code
        {"london, united st",       "London",           "US"},  // ... by a prefix of its name
        {"Springfield, Illinois",   "Springfield",      "US"},  // ... by region
        {"zurich",                  "Zürich",           "CH"},
        {"tromso",                  "Tromsø",           "NO"},  // a letter that does not decompose
        {"lodz",                    "Łódź",             "PL"},
        {"Москва",                  "Moscow",           "RU"},  // Russian
        {"москва",                  "Moscow",           "RU"},
        {"санкт-пет",               "Saint Petersburg", "RU"},
        {"Кишинев",                 "Chisinau",         "MD"},  // ё written as е
        {"Кишинёв",                 "Chisinau",         "MD"},
        {"Київ",                    "Kyiv",             "UA"},  // Ukrainian spelling as well
        {"Лондон, Великобритания",  "London",           "GB"},  // Russian country name
        {"\"london\"",              "London",           "GB"},  // quotes are not query syntax
        {"lon*",                    "London",           "GB"},
    };
    // clang-format on
    for (const Expected& c : cases) {
        // No country option is passed, so any narrowing has to come from the text after the comma
        // in the query itself.
        const Place p = First(c.query);
        EXPECT_EQ(p.name, c.name) << c.query;
        EXPECT_EQ(p.country, c.country) << c.query;
    }
}

TEST_F(AtlasTest, CountryOptionNarrowsTheSearch) {
    // The options are a country code and a result limit. The code is accepted in lower case,
    // though the places carry it in upper case.
    const std::vector<Place> found = atlas().Search("london", {"us", 5});
    ASSERT_EQ(found.size(), 5u);
    for (const Place& p : found) EXPECT_EQ(p.country, "US");
    // Unlike the country text typed after a comma, the option is not matched by prefix: "G" does
    // not stand for "GB".
    EXPECT_TRUE(atlas().Search("london", {"G", 5}).empty());
    // Extra characters after a valid code give no results, not the results for GB.
    EXPECT_TRUE(atlas().Search("london", {"GB'; --", 5}).empty());
}

TEST_F(AtlasTest, RanksByPopulationAndKeepsTheLimit) {
    // The most populous places whose names begin with "San", largest first.
    const char* largest[] = {"Santiago", "Santo Domingo", "Sanaa", "Santa Cruz de la Sierra",
                             "Santiago de Querétaro"};
    const std::vector<Place> found = atlas().Search("san", {"", 5});
    // Fatal because the loop indexes the five-element array by the result's size.
    ASSERT_EQ(found.size(), 5u);
    for (size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i].name, largest[i]) << i;
    EXPECT_EQ(atlas().Search("sant", {"", 25}).size(), 25u);
    EXPECT_EQ(atlas().Search("a", {"", 1}).size(), 1u);
    // A name typed in full comes before larger places that only begin with it; old names count.
    EXPECT_EQ(First("york").name, "York");
    // "york" also matches New York City through a later word, as "paulo" matches São Paulo, and
    // that city is far larger. The full-name match has to win over population here.
    EXPECT_EQ(First("york").country, "GB");
    EXPECT_EQ(First("Чита").name, "Chita");
    // Former names lead to the current record, so the name that comes back differs from the one
    // typed.
    EXPECT_EQ(First("Kiev").name, "Kyiv");
    EXPECT_EQ(First("Bombay").name, "Mumbai");
    EXPECT_EQ(First("Leningrad").name, "Saint Petersburg");
    EXPECT_EQ(First("Ленинград").name, "Saint Petersburg");
}

TEST_F(AtlasTest, BuiltInPlacesAreFoundByTheirRussianNames) {
    for (const chart::PlaceRow& row : chart::PlaceTable()) {
        // The built-in table keeps its names in code page 1251, while the search takes UTF-8.
        const std::string name = chart::Cp1251ToUtf8(row.name);
        const Place p = First(name);
        // Dividing by 60.0 keeps the fraction: 55 degrees 45 minutes gives 55.75, where integer
        // division would give 55. Minutes are added as they are, so a southern or western row
        // needs them negative too: -33 and -52 give about -33.87.
        const double lat = row.nLatDeg + row.nLatMin / 60.0;
        const double lon = row.nLonDeg + row.nLonMin / 60.0;
        // The place is recognised by position, not by name. Half a degree of latitude is about 55
        // km, which allows for rounded coordinates but catches a namesake in another region.
        EXPECT_LT(std::abs(p.latitude - lat), 0.5) << name << " -> " << p.name;
        EXPECT_LT(std::abs(p.longitude - lon), 0.5) << name << " -> " << p.name;
    }
}

TEST_F(AtlasTest, LargerCitiesOfTheFormerSovietUnionHaveRussianNames) {
    // clang-format off
    const Expected cases[] = {
        {"Душанбе", "Dushanbe", "TJ"}, {"Ашхабад", "Ashgabat", "TM"}, {"Самарканд", "Samarkand", "UZ"},
        {"Гомель",  "Homyel'",  "BY"}, {"Алматы",  "Almaty",   "KZ"}, {"Днепр",     "Dnipro",    "UA"},
        {"Калининград", "Kaliningrad", "RU"}, {"Сочи", "Sochi", "RU"}, {"Якутск", "Yakutsk", "RU"},
    };
    // clang-format on
    for (const Expected& c : cases) {
        const Place p = First(c.query);
        EXPECT_EQ(p.name, c.name) << c.query;
        EXPECT_EQ(p.country, c.country) << c.query;
        // Checked apart from the match, since a Cyrillic query could also be found through an
        // alternative name while the record's own Russian name was empty.
        EXPECT_FALSE(p.nameRu.empty()) << c.query;
    }
}

TEST_F(AtlasTest, PlaceRecordAndLabel) {
    const std::optional<Place> london = atlas().FindById(2643743);
    // Fatal because the optional is dereferenced in the lines that follow.
    ASSERT_TRUE(london.has_value());
    EXPECT_EQ(london->name, "London");
    EXPECT_EQ(london->nameRu, "Лондон");
    EXPECT_EQ(london->zone, "Europe/London");
    // The tolerance only absorbs floating-point noise; all five decimals must survive storage.
    EXPECT_NEAR(london->latitude, 51.50853, 1e-9);
    EXPECT_NEAR(london->longitude, -0.12574, 1e-9);
    EXPECT_GT(london->population, 1000000);
    // The label spells out region and country, while the record's country field holds the code.
    EXPECT_EQ(PlaceLabel(*london), "London, England, United Kingdom");
    EXPECT_FALSE(atlas().FindById(-1).has_value());
    // A search result is the same record as the one by id.
    EXPECT_EQ(First("london").id, london->id);
}

TEST_F(AtlasTest, HostileOrEmptyQueriesFindNothingHarmful) {
    const std::string longQuery(20000, 'a');
    const char* queries[] = {"",
                             "   ",
                             ",,,",
                             "\"",
                             "*",
                             "NEAR(a b)",
                             "a OR b AND NOT c",
                             "^",
                             "name : london",
                             "'); DROP TABLE place; --",
                             "\x01\x02",
                             "\xff\xfe\xd0",
                             "- - -",
                             "london, \"",
                             "london, , , , , ,",
                             longQuery.c_str()};
    // Only the absence of an exception is checked here, as some of these texts may rightly find
    // places. They cover blank input, full-text operators, SQL fragments, control bytes, invalid
    // UTF-8 and a very long word.
    for (const char* q : queries) EXPECT_NO_THROW(atlas().Search(q, {"", 20})) << q;
    // A query without any word must give nothing, not every place.
    EXPECT_TRUE(atlas().Search("", {}).empty());
    EXPECT_TRUE(atlas().Search("*", {}).empty());
    // Operator words are plain words: "name : london" finds no place called "name".
    EXPECT_TRUE(atlas().Search("name : london", {}).empty());
    // Repeats the floor from HoldsTheWorld after the odd queries, because the other tests share
    // this atlas and need its rows.
    EXPECT_GE(atlas().PlaceCount(), 150000);
}

TEST_F(AtlasTest, NearestPlaceGivesTheZone) {
    struct Case {
        double lat, lon;
        const char* zone;
    };
    // The last point lies 0.2 degrees east of the 180th meridian. Neighbours across it have
    // longitudes near +180, so a plain subtraction would mislead: -179.8 and 179.9 are 0.3 degrees
    // apart, not 359.7.
    const Case cases[] = {
        {51.5, -0.12, "Europe/London"},  {-33.87, 151.21, "Australia/Sydney"},
        {55.75, 37.62, "Europe/Moscow"}, {21.3, -157.85, "Pacific/Honolulu"},
        {66.0, -179.8, "Asia/Anadyr"},
    };
    for (const Case& c : cases) {
        const auto near = atlas().Nearest(c.lat, c.lon);
        ASSERT_TRUE(near) << c.zone;
        EXPECT_EQ(near->place.zone, c.zone) << c.lat << " " << c.lon << ": " << near->place.name;
        // A loose bound, since the zone is the main check; it rules out a distant place that
        // happens to share the zone.
        EXPECT_LT(near->kilometres, 300.0) << c.zone << ": " << near->place.name;
    }
    // The nearest within a band is checked against every place: far from any land the search widens.
    const auto ocean = atlas().Nearest(-50.0, -120.0);
    // Even in open ocean a place must come back, so the search may not give up after its first
    // band.
    ASSERT_TRUE(ocean);
    EXPECT_GT(ocean->kilometres, 1000.0);
}

// A plain TEST needs its own suite name, because GoogleTest does not allow TEST and TEST_F to
// share one. It has no use for the shared atlas.
TEST(AtlasOpen, ReportsAMissingOrForeignFile) {
    AtlasError error;
    EXPECT_EQ(Atlas::Open("/nonexistent/places.db", &error), nullptr);
    // The path is reported back as given, which the fixture's setup relies on for its failure
    // message.
    EXPECT_EQ(error.path, "/nonexistent/places.db");
    EXPECT_FALSE(error.message.empty());
    // This file exists and can be read but is not an atlas, so Open itself has to reject it
    // instead of leaving the failure to the first search.
    EXPECT_EQ(Atlas::Open(QZ_SOURCE_DIR "/CMakeLists.txt", &error), nullptr);
    EXPECT_FALSE(error.message.empty());
}

}  // namespace
}  // namespace qz::places
