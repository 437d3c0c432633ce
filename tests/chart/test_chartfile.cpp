// Chart files: the exact byte layout, text length prefixes, wide texts, damaged files and atomic saves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chart/archive.h"
#include "chart/chartfile.h"
#include "chart/compute.h"
#include "chart/places.h"
#include "chart/qzdoc.h"

namespace qz::chart {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A chart with a value of its own in every input field (cp1251 place name, BC transit, western and
// southern transit place, a time stamp wider than 32 bits).
CQZDoc KnownChart() {
    CQZDoc d;
    d.m_strName = "Ann";
    d.m_strSecondName = "";
    d.m_strPlace = "\xCC\xEE\xF1\xEA\xE2\xE0";  // Moscow in Russian, code page 1251
    d.m_natal = MomentData{};
    d.m_natal.nYear = 1990;
    d.m_natal.nMonth = 7;
    d.m_natal.nDay = 15;
    d.m_natal.nHour = 13;
    d.m_natal.nMinute = 45;
    d.m_natal.nSecond = 30;
    d.m_natal.nDst = 1;
    d.m_nChartNumber = 42;
    d.m_nGender = 2;
    d.m_nPersonType = 5;
    d.m_natalPlace = PlaceData{0, 55, 45, 37, 35, 0, 0, 3.0f};
    d.m_strTransitName = "T";
    d.m_strTransitPlace = "";
    d.m_transit = MomentData{};
    d.m_transit.nYear = 44;
    d.m_transit.nMonth = 3;
    d.m_transit.nDay = 15;
    d.m_transit.nHour = 12;
    d.m_transit.nMinute = 0;
    d.m_transit.nSecond = 0;
    d.m_transit.nLmt = 1;
    d.m_transit.nEra = 1;
    d.m_transitPlace = PlaceData{-1, 33, 52, 118, 15, 1, 1, -8.0f};
    d.m_dPeriodDays = 30.5;
    d.m_nAyanamsaType = 2;
    d.m_nYearType = 0;
    d.m_tCreated = 0x123456789LL;
    d.m_strNotes = "N";
    return d;
}

// The file of KnownChart, written out by hand: 134 bytes of numbers plus 17 of texts.
// clang-format off
const Bytes kKnownFile = {
    0x03, 'A', 'n', 'n',                                  // 1 name
    0x00,                                                 // 2 second name
    0x06, 0xCC, 0xEE, 0xF1, 0xEA, 0xE2, 0xE0,             // 3 place
    0xC6, 0x07, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00,       // 4, 5 year 1990, month 7
    0x0F, 0x00, 0x00, 0x00, 0x0D, 0x00, 0x00, 0x00,       // 6, 7 day 15, hour 13
    0x2D, 0x00, 0x00, 0x00, 0x1E, 0x00, 0x00, 0x00,       // 8, 9 minute 45, second 30
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,       // 10, 11 DST, LMT
    0x00, 0x00, 0x00, 0x00, 0x2A, 0x00, 0x00, 0x00,       // 12, 13 era, chart number 42
    0x02, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00,       // 14, 15 gender, type
    0x37, 0x2D, 0x25, 0x23, 0x37, 0x00, 0x00,             // 16..22 55 45 37 35 55 E N
    0x00, 0x00, 0x40, 0x40, 0x00, 0x00, 0x00, 0x00,       // 23, 24 zone 3.0f, place index 0
    0x01, 'T',                                            // 25 transit name
    0x00,                                                 // 26 transit place
    0x2C, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,       // 27, 28 year 44, month 3
    0x0F, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00,       // 29, 30 day 15, hour 12
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,       // 31, 32 minute, second
    0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,       // 33, 34 DST, LMT
    0x01, 0x00, 0x00, 0x00,                               // 35 era BC
    0x21, 0x34, 0x76, 0x0F, 0x21, 0x01, 0x01,             // 36..42 33 52 118 15 33 W S
    0x00, 0x00, 0x00, 0xC1, 0xFF, 0xFF, 0xFF, 0xFF,       // 43, 44 zone -8.0f, place index -1
    0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3E, 0x40,       // 45 period 30.5
    0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,       // 46, 47 ayanamsa 2, year type 0
    0x89, 0x67, 0x45, 0x23,                               // 48 low 32 bits of the time stamp
    0x01, 'N',                                            // 49 notes
};
// clang-format on

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Everything of kKnownFile after the name field.
Bytes AfterName() {
    return Bytes(kKnownFile.begin() + 4, kKnownFile.end());
}

std::filesystem::path TempDir() {
    static const std::filesystem::path dir = [] {
        auto p = std::filesystem::temp_directory_path() / ("qz_chartfile_" + std::to_string(::getpid()));
        std::filesystem::remove_all(p);
        std::filesystem::create_directories(p);
        return p;
    }();
    return dir;
}

// Removes the scratch folder when the suite ends.
class TempDirCleanup : public ::testing::Environment {
  public:
    void TearDown() override { std::filesystem::remove_all(TempDir()); }
};
const auto* const kCleanup = ::testing::AddGlobalTestEnvironment(new TempDirCleanup);

void WriteFile(const std::filesystem::path& p, const Bytes& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The derived members that matter to every reader of the record.
void ExpectSameRecord(const CQZDoc& a, const CQZDoc& b) {
    EXPECT_EQ(StoreChart(a), StoreChart(b));
    EXPECT_EQ(a.m_dAyanamsa, b.m_dAyanamsa);
    EXPECT_EQ(a.m_dYearLength, b.m_dYearLength);
    EXPECT_EQ(a.m_bDayBirth, b.m_bDayBirth);
    EXPECT_EQ(a.m_natal.dMjd, b.m_natal.dMjd);
    EXPECT_EQ(a.m_transit.dMjd, b.m_transit.dMjd);
    EXPECT_EQ(a.m_natalSun.dSunrise, b.m_natalSun.dSunrise);
    EXPECT_EQ(0, std::memcmp(a.m_aKaraka, b.m_aKaraka, sizeof a.m_aKaraka));
    for (int i = 0; i < kBodyCount; ++i) {
        const CBodyRecord& x = a.m_bodies[i];
        const CBodyRecord& y = b.m_bodies[i];
        EXPECT_EQ(x.dLon, y.dLon) << "body " << i;
        EXPECT_EQ(x.dSpeed, y.dSpeed) << "body " << i;
        EXPECT_EQ(x.nNakshatra, y.nNakshatra) << "body " << i;
        for (int k = 0; k < kChartCount; ++k) {
            EXPECT_EQ(x.aCharts[k].dLon, y.aCharts[k].dLon) << "body " << i << " chart " << k;
            EXPECT_EQ(x.aCharts[k].nHouse, y.aCharts[k].nHouse) << "body " << i << " chart " << k;
            EXPECT_EQ(0, std::memcmp(x.aCharts[k].aBindu, y.aCharts[k].aBindu, 12));
        }
    }
    for (int h = 0; h < kHouseCount; ++h) {
        EXPECT_EQ(0, std::memcmp(a.m_houses[h].aTally, b.m_houses[h].aTally, sizeof a.m_houses[h].aTally));
    }
    for (int p = 0; p < kPointCount; ++p) EXPECT_EQ(a.m_points[p].dLon, b.m_points[p].dLon) << "point " << p;
}

TEST(ChartFileLayout, KnownChartGivesExactBytes) {
    const Bytes bytes = StoreChart(KnownChart());
    EXPECT_EQ(bytes.size(), 134u + 17u);
    EXPECT_EQ(bytes, kKnownFile);
}

TEST(ChartFileLayout, ReadsEveryFieldBack) {
    CQZDoc d;
    LoadChartInput(kKnownFile, d);
    CQZDoc expected = KnownChart();
    expected.m_tCreated = 0x23456789;  // only the low 32 bits travel
    EXPECT_EQ(StoreChart(d), StoreChart(expected));
    EXPECT_EQ(d.m_strPlace, expected.m_strPlace);
    EXPECT_EQ(d.m_transitPlace.fZone, -8.0f);
    EXPECT_EQ(d.m_transitPlace.nPlaceIndex, -1);
    EXPECT_EQ(d.m_transit.nEra, 1);
    EXPECT_EQ(d.m_tCreated, 0x23456789);
}

TEST(ChartFileLayout, TimeStampIsSignExtended) {
    CQZDoc d = KnownChart();
    d.m_tCreated = 0x1F0000000LL;  // low 32 bits 0xF0000000
    CQZDoc back;
    LoadChartInput(StoreChart(d), back);
    EXPECT_EQ(back.m_tCreated, -268435456LL);
}

TEST(ChartFileLayout, LatitudeDegreesComeFromTheSecondCopy) {
    struct Case {
        std::size_t first, second;  // offsets of the two copies in kKnownFile
        const char* what;
    };
    // Natal copies: fields 16 and 20; transit copies: fields 36 and 40.
    const Case cases[] = {{60, 64, "natal"}, {114, 118, "transit"}};
    for (const Case& c : cases) {
        Bytes bytes = kKnownFile;
        bytes[c.first] = 10;
        bytes[c.second] = 20;
        CQZDoc d;
        LoadChartInput(bytes, d);
        const PlaceData& place = std::string(c.what) == "natal" ? d.m_natalPlace : d.m_transitPlace;
        EXPECT_EQ(place.nLatDeg, 20) << c.what;
    }
}

TEST(ChartFileText, LengthPrefixes) {
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    const Case cases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        CQZDoc d = KnownChart();
        d.m_strName = std::string(c.length, 'x');
        const Bytes bytes = StoreChart(d);
        ASSERT_EQ(bytes.size(), kKnownFile.size() - 4 + c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix) << c.length;
        CQZDoc back;
        LoadChartInput(bytes, back);
        EXPECT_EQ(back.m_strName, d.m_strName) << c.length;
        EXPECT_EQ(back.m_strNotes, "N") << c.length;
    }
}

TEST(ChartFileText, ReadsEveryPrefixForm) {
    struct Case {
        const char* what;
        Bytes field;       // the name field as another program may write it
        std::string name;  // what it loads as (code page 1251)
    };
    const Case cases[] = {
        {"16-bit length", {0xFF, 0x02, 0x00, 'a', 'b'}, "ab"},
        {"32-bit length", {0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00, 'a', 'b'}, "ab"},
        {"64-bit length",
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0, 0, 0, 0, 0, 0, 0, 'a', 'b'},
         "ab"},
        {"wide, empty", {0xFF, 0xFE, 0xFF, 0x00}, ""},
        // Cyrillic Em, i, the euro sign, a pair for U+1F600 and an unpaired low surrogate.
        {"wide, 1-byte length",
         {0xFF, 0xFE, 0xFF, 0x06, 0x1C, 0x04, 0x38, 0x04, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE, 0x00, 0xDC},
         "\xCC\xE8\x88??"},
        {"wide, 16-bit length", {0xFF, 0xFE, 0xFF, 0xFF, 0x02, 0x00, 'O', 0x00, 'k', 0x00}, "Ok"},
        {"wide, 0xFFFE as the second length is a length",
         Concat({{0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF}, Bytes(2 * 65534, 0)}), std::string(65534, '\0')},
    };
    for (const Case& c : cases) {
        CQZDoc d;
        LoadChartInput(Concat({c.field, AfterName()}), d);
        EXPECT_EQ(d.m_strName, c.name) << c.what;
        EXPECT_EQ(d.m_strNotes, "N") << c.what;
        EXPECT_EQ(d.m_natal.nYear, 1990) << c.what;
    }
}

TEST(ChartFileErrors, DamagedFilesFailNamingFieldAndOffset) {
    struct Case {
        const char* what;
        Bytes bytes;
        const char* message;  // expected part of the error
        std::size_t offset;
    };
    const Bytes head(kKnownFile.begin(), kKnownFile.begin() + 12);  // fields 1 to 3
    const Case cases[] = {
        {"empty", {}, "field 1 (m_strName) at byte 0: the file ends early", 0},
        {"name longer than the file",
         {0xC8, 'a', 'b'},
         "text of 200 characters is longer than the 2 bytes left",
         0},
        {"64-bit length too big",
         Concat(
             {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80, 0, 0, 0, 0}, AfterName()}),
         "text length 2147483648 is above 2147483647", 7},
        {"64-bit length far too big",
         Concat({{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                 AfterName()}),
         "text length 18446744073709551615 is above 2147483647", 7},
        {"32-bit length beyond the end", Concat({{0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}, AfterName()}),
         "text of 4294967294 characters is longer than the 147 bytes left", 0},
        {"wide text beyond the end",
         {0xFF, 0xFE, 0xFF, 0x03, 'a', 0, 'b', 0, 'c'},
         "text of 3 wide characters is longer than the 5 bytes left",
         0},
        {"cut inside the year", Concat({head, {0xC6, 0x07}}), "field 4 (m_natal.nYear) at byte 12", 12},
        {"cut before the notes", Bytes(kKnownFile.begin(), kKnownFile.end() - 2),
         "field 49 (m_strNotes) at byte 149", 149},
    };
    // The record starts different from every file here, so that a half-loaded one shows.
    const Bytes before = StoreChart(CQZDoc{});
    for (const Case& c : cases) {
        CQZDoc d;
        try {
            LoadChartInput(c.bytes, d);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const ArchiveError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
            EXPECT_EQ(e.Offset(), c.offset) << c.what;
        }
        EXPECT_EQ(StoreChart(d), before) << c.what << ": the record changed";
    }
}

TEST(ChartFileErrors, EveryTruncationFailsCleanly) {
    const Bytes before = StoreChart(CQZDoc{});
    for (std::size_t n = 0; n < kKnownFile.size(); ++n) {
        CQZDoc d;
        try {
            LoadChartInput(std::span(kKnownFile.data(), n), d);
            ADD_FAILURE() << "a file of " << n << " bytes loaded";
        } catch (const ArchiveError& e) {
            EXPECT_NE(std::string(e.what()).find("field "), std::string::npos) << n << ": " << e.what();
            EXPECT_LE(e.Offset(), n);
        }
        EXPECT_EQ(StoreChart(d), before) << n;
    }
}

TEST(ChartFileErrors, UnreadableOrDamagedFileLeavesTheChart) {
    const auto missing = TempDir() / "missing.ast";
    const auto cut = TempDir() / "cut.ast";
    WriteFile(cut, Bytes(kKnownFile.begin(), kKnownFile.begin() + 100));
    struct Case {
        std::filesystem::path path;
        std::string message;
    };
    const Case cases[] = {
        {missing, "cannot read \"" + missing.string() + "\": No such file or directory"},
        {TempDir(), "cannot read \"" + TempDir().string() + "\": is a directory"},
        {cut, "cannot load \"" + cut.string() + "\": field 32 (m_transit.nSecond) at byte 98: the file ends"},
    };
    for (const Case& c : cases) {
        CQZDoc d;
        const Bytes before = StoreChart(d);
        const FileResult r = LoadChartFile(c.path, d);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message.rfind(c.message, 0), 0u) << r.message;
        EXPECT_EQ(StoreChart(d), before);
    }
}

TEST(ChartFileRoundTrip, SaveLoadSaveIsIdentical) {
    struct Case {
        const char* what;
        CQZDoc doc;
    };
    CQZDoc west = KnownChart();
    west.m_natalPlace = PlaceData{-1, 40, 43, 74, 0, 1, 0, 5.0f};  // New York, zone stored positive
    west.m_natal.nLmt = 0;
    CQZDoc fresh;
    fresh.NewDocumentAt(1173103629);  // a new chart of March 2007
    const Case cases[] = {{"known", KnownChart()}, {"western", west}, {"new", fresh}};
    for (const Case& c : cases) {
        CQZDoc first = c.doc;
        ComputeChart(first);
        const auto path = TempDir() / "round.ast";
        ASSERT_TRUE(SaveChartFile(path, first)) << c.what;
        const Bytes saved = ReadFile(path);
        EXPECT_EQ(saved, StoreChart(first)) << c.what;

        CQZDoc loaded;
        const FileResult r = LoadChartFile(path, loaded);
        ASSERT_TRUE(r) << r.message;
        ASSERT_TRUE(SaveChartFile(path, loaded)) << c.what;
        EXPECT_EQ(ReadFile(path), saved) << c.what;
        ExpectSameRecord(first, loaded);
    }
}

TEST(ChartFileSave, ReplacesTheOldFileAndLeavesNoTemporary) {
    const auto dir = TempDir() / "save";
    std::filesystem::create_directories(dir);
    const auto path = dir / "chart.ast";
    WriteFile(path, {1, 2, 3});
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    ASSERT_TRUE(SaveChartFile(path, KnownChart()));
    EXPECT_EQ(ReadFile(path), kKnownFile);
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write |
                                                               std::filesystem::perms::group_read);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
              1);
}

TEST(ChartFileSave, FailedSaveReportsAndKeepsWhatWasThere) {
    const auto dir = TempDir() / "fail";
    const auto occupied = dir / "occupied.ast";  // a folder where the file should go
    std::filesystem::create_directories(occupied);
    WriteFile(occupied / "inside", {7});
    struct Case {
        std::filesystem::path path;
        const char* reason;
    };
    const Case cases[] = {
        {occupied, "is a directory"},
        {dir / "no-such-folder" / "chart.ast", "No such file or directory"},
    };
    for (const Case& c : cases) {
        const FileResult r = SaveChartFile(c.path, KnownChart());
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, "cannot save \"" + c.path.string() + "\": " + c.reason);
    }
    EXPECT_EQ(ReadFile(occupied / "inside"), Bytes{7});
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
              1);
}

TEST(ChartFilePlaces, TableRowsAndLookup) {
    const auto& table = PlaceTable();
    // Moscow, Vladivostok (the default place) and the last row, with names in code page 1251.
    EXPECT_EQ(table[0].name, "\xCC\xEE\xF1\xEA\xE2\xE0");
    EXPECT_EQ(table[2].name, "\xC2\xEB\xE0\xE4\xE8\xE2\xEE\xF1\xF2\xEE\xEA");
    EXPECT_EQ(FindPlace(table[59].name), 59);
    EXPECT_EQ(FindPlace("Vladivostok"), -1);
    PlaceData p;
    ApplyPlaceRow(41, p);  // Petropavlovsk-Kamchatsky
    EXPECT_EQ(p.nPlaceIndex, 41);
    EXPECT_EQ(p.nLatDeg, 53);
    EXPECT_EQ(p.nLatMin, 1);
    EXPECT_EQ(p.nLonDeg, 158);
    EXPECT_EQ(p.nLonMin, 39);
    EXPECT_EQ(p.fZone, 12.0f);
    for (int i = 0; i < kPlaceCount; ++i) {
        EXPECT_EQ(FindPlace(table[i].name), i) << "names must be unique";
        EXPECT_LE(table[i].nLatDeg, 89);
        EXPECT_LE(table[i].nLonDeg, 179);
        EXPECT_LT(table[i].nLatMin, 60);
        EXPECT_LT(table[i].nLonMin, 60);
    }
}

}  // namespace
}  // namespace qz::chart
