// Chart files: the exact byte layout, text length prefixes, wide texts, damaged files, the extension
// block and atomic saves.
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
#include "chart/extension.h"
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

// Madrid (3°42' W, UTC+1), as the entry dialog leaves it: a western place with a zone east of Greenwich.
CQZDoc MadridChart(int dst) {
    CQZDoc d = KnownChart();
    d.m_strPlace = "Madrid";
    d.m_natal.nDst = dst;
    d.m_natal.nMonth = 1;
    d.m_natalPlace = PlaceData{-1, 40, 25, 3, 42, 0, 0, 0.0f};
    d.m_natalPlace.bWest = 1;
    d.SetZoneEast(d.m_natalPlace, 1.0);
    ComputeChart(d);
    return d;
}

// The block of a chart whose only entry is signed zones, as documented in the README.
// clang-format off
const Bytes kSignedZonesBlock = {
    0x89, 0x51, 0x5A, 0x58, 0x0D, 0x0A, 0x1A, 0x0A,  // magic
    0x01, 0x00,                                      // layout version 1
    0x18, 0x00, 0x00, 0x00,                          // 24 bytes in all
    0x01, 0x80, 0x00, 0x00, 0x00, 0x00,              // entry 8001 (signed zones), no value
    0x15, 0x6A, 0x65, 0x0A,                          // CRC-32 of the 20 bytes before
};
// clang-format on

// The 49 fields of doc alone: what the file held before it had an extension.
Bytes FieldsOnly(CQZDoc doc) {
    doc.m_extension = ChartExtension{};
    return StoreChart(doc);
}

// A block's total length and checksum made right for its bytes (the last four the checksum's place).
Bytes Reseal(Bytes b) {
    const std::size_t total = b.size();
    for (int i = 0; i < 4; ++i)
        b[10 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(total >> (8 * i));
    const std::uint32_t crc = Crc32(std::span(b.data(), total - 4));
    for (int i = 0; i < 4; ++i)
        b[total - 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
    return b;
}

// A block holding the given entries, its length and checksum made right.
Bytes Block(const std::vector<ExtensionEntry>& entries, std::uint16_t version = kExtensionVersion) {
    Bytes b(kExtensionMagic.begin(), kExtensionMagic.end());
    const auto put = [&b](std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    put(version, 2);
    put(0, 4);
    for (const ExtensionEntry& e : entries) {
        put(e.tag, 2);
        put(e.value.size(), 4);
        b.insert(b.end(), e.value.begin(), e.value.end());
    }
    put(0, 4);
    return Reseal(b);
}

TEST(ChartFileExtension, ChecksumIsZlibsCrc32) {
    const std::string check = "123456789";
    EXPECT_EQ(Crc32(std::span(reinterpret_cast<const std::uint8_t*>(check.data()), check.size())),
              0xCBF43926u);
    EXPECT_EQ(Block({{kTagSignedZones, {}}}), kSignedZonesBlock);
}

TEST(ChartFileExtension, OldFileReadsAWesternZoneAsWest) {
    // A file without the block, its western zone stored positive (as other programs may write it).
    for (const int dst : {0, 1}) {
        CQZDoc old = KnownChart();
        old.m_natalPlace = PlaceData{-1, 40, 43, 74, 0, 1, 0, 5.0f};
        old.m_natal.nDst = dst;
        const auto path = TempDir() / "old.ast";
        WriteFile(path, StoreChart(old));
        CQZDoc d;
        const FileResult r = LoadChartFile(path, d);
        ASSERT_TRUE(r) << r.message;
        EXPECT_EQ(r.warning, "");
        EXPECT_FALSE(d.m_extension.signedZones);
        EXPECT_EQ(d.m_natalPlace.fZone, -5.0f) << dst;
        EXPECT_EQ(d.m_natal.dZone, dst ? -4.0 : -5.0) << dst;
        EXPECT_EQ(d.FormatNatalPlace(), dst ? "40n43 74w00 Zone:-5+DST" : "40n43 74w00 Zone:-5");
    }
}

TEST(ChartFileExtension, MadridRoundTripsAndAFieldReaderSeesTheSameFields) {
    for (const int dst : {0, 1}) {
        const CQZDoc madrid = MadridChart(dst);
        EXPECT_EQ(madrid.m_natalPlace.fZone, 1.0f);
        EXPECT_EQ(madrid.m_natal.dZone, dst ? 2.0 : 1.0);
        EXPECT_EQ(madrid.FormatNatalPlace(), dst ? "40n25 3w42 Zone:1+DST" : "40n25 3w42 Zone:1");
        const auto path = TempDir() / "madrid.ast";
        ASSERT_TRUE(SaveChartFile(path, madrid));
        const Bytes saved = ReadFile(path);

        // The 49 fields first, byte for byte, then the block and nothing else.
        const Bytes fields = FieldsOnly(madrid);
        ASSERT_EQ(saved.size(), fields.size() + kSignedZonesBlock.size());
        EXPECT_EQ(Bytes(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(fields.size())), fields);
        EXPECT_EQ(Bytes(saved.begin() + static_cast<std::ptrdiff_t>(fields.size()), saved.end()),
                  kSignedZonesBlock);
        // A reader that stops after field 49 gets the same fields (and reads the zone the older way).
        CQZDoc fieldReader;
        EXPECT_EQ(LoadChartInput(std::span(saved.data(), fields.size()), fieldReader), "");
        EXPECT_EQ(StoreChart(fieldReader), fields);

        CQZDoc loaded;
        const FileResult r = LoadChartFile(path, loaded);
        ASSERT_TRUE(r) << r.message;
        EXPECT_EQ(r.warning, "");
        EXPECT_TRUE(loaded.m_extension.signedZones);
        EXPECT_EQ(loaded.m_natalPlace.fZone, 1.0f);
        EXPECT_EQ(loaded.m_natal.dZone, dst ? 2.0 : 1.0);
        ExpectSameRecord(madrid, loaded);
        ASSERT_TRUE(SaveChartFile(path, loaded));
        EXPECT_EQ(ReadFile(path), saved);
    }
}

TEST(ChartFileExtension, ChartsThatNeedNoBlockSaveTheBytesOfBefore) {
    // Signed zones change nothing in these: each saves exactly what the 49-field layout gives.
    CQZDoc known = KnownChart();  // its transit is western with a western zone
    known.UseSignedZones();
    EXPECT_EQ(StoreChart(known), kKnownFile);
    CQZDoc fresh;
    fresh.NewDocumentAt(1173103629);
    const Bytes before = StoreChart(fresh);
    fresh.UseSignedZones();
    EXPECT_EQ(StoreChart(fresh), before);
    // Madrid moved back to a western zone needs the entry no more.
    CQZDoc madrid = MadridChart(0);
    madrid.SetZoneEast(madrid.m_natalPlace, -1.0);
    ComputeChart(madrid);
    EXPECT_EQ(StoreChart(madrid), FieldsOnly(madrid));
    // A signed western zone at 0 is no zone east of Greenwich.
    madrid.SetZoneEast(madrid.m_natalPlace, 0.0);
    EXPECT_EQ(StoreChart(madrid), FieldsOnly(madrid));
}

TEST(ChartFileExtension, DamagedBlockLoadsTheFieldsAndWarns) {
    const CQZDoc madrid = MadridChart(0);
    const Bytes fields = FieldsOnly(madrid);
    const Bytes good = StoreChart(madrid);
    ASSERT_EQ(good.size(), fields.size() + kSignedZonesBlock.size());
    const auto withTail = [&fields](const Bytes& tail) { return Concat({fields, tail}); };
    const auto changed = [&good, &fields](std::size_t at, std::uint8_t v) {
        Bytes b = good;
        b[fields.size() + at] = v;
        return b;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        const char* warning;  // expected part
    };
    const Case cases[] = {
        {"a bit of the entry", changed(15, 0x00), "is damaged (its checksum does not match)"},
        {"cut in the magic", withTail(Bytes(kSignedZonesBlock.begin(), kSignedZonesBlock.begin() + 5)),
         "is damaged (it ends after 5 bytes, within its header)"},
        {"cut in the header", withTail(Bytes(kSignedZonesBlock.begin(), kSignedZonesBlock.begin() + 12)),
         "it ends after 12 bytes, within its header"},
        {"cut in the checksum", Bytes(good.begin(), good.end() - 1),
         "it is cut short: 23 of its 24 bytes are there"},
        {"a length beyond the file", changed(11, 0x01), "it is cut short: 24 of its 280 bytes are there"},
        {"a length no block may have", changed(13, 0x7F),
         "it declares 2130706456 bytes, more than the 65536"},
        {"a length below the smallest block", changed(10, 0x11), "it declares 17 bytes, fewer than the 18"},
        {"bytes after the block", Concat({good, {0x00}}), "1 byte follows its end"},
        {"layout version 0", withTail(Block({{kTagSignedZones, {}}}, 0)), "its layout version is 0"},
        {"a newer layout", withTail(Block({{kTagSignedZones, {}}}, 2)),
         "has layout version 2, which this version of QZ cannot read; it was ignored"},
        {"no block at all", withTail({'h', 'e', 'l', 'l', 'o'}),
         "the 5 bytes after the chart's fields are no extension block; they were ignored"},
        // The checksum holds on these: the writer was at fault.
        {"an entry longer than the block",
         [&] {
             Bytes b = kSignedZonesBlock;
             b[16] = 9;  // the entry's length
             return withTail(Reseal(b));
         }(),
         "entry 8001 declares 9 bytes, 0 are left"},
        {"a cut entry header",
         [&] {
             Bytes b = kSignedZonesBlock;
             b.insert(b.begin() + 20, {0x23, 0x01, 0x00});  // three bytes of a second entry's header
             return withTail(Reseal(b));
         }(),
         "the entry at byte 20 of the block has a cut header"},
        {"an entry twice", withTail(Block({{kTagSignedZones, {}}, {kTagSignedZones, {}}})),
         "entry 8001 appears twice"},
        {"a value for signed zones", withTail(Block({{kTagSignedZones, {1}}})),
         "entry 8001 (signed zones) holds 1 byte, none expected"},
        {"no tag number", withTail(Block({{kTagNeededToRead, {}}})),
         "the entry at byte 14 of the block has no tag number"},
    };
    for (const Case& c : cases) {
        const auto path = TempDir() / "damaged.ast";
        WriteFile(path, c.bytes);
        CQZDoc d;
        const FileResult r = LoadChartFile(path, d);
        ASSERT_TRUE(r) << c.what << ": " << r.message;
        EXPECT_EQ(r.warning.rfind("\"" + path.string() + "\": ", 0), 0u) << c.what << ": " << r.warning;
        EXPECT_NE(r.warning.find(c.warning), std::string::npos) << c.what << ": " << r.warning;
        // The fields are there; the zone is read the older way, as by a reader without the block.
        EXPECT_EQ(d.m_strPlace, "Madrid") << c.what;
        EXPECT_EQ(d.m_extension, ChartExtension{}) << c.what;
        EXPECT_EQ(d.m_natal.dZone, -1.0) << c.what;
        EXPECT_EQ(StoreChart(d), FieldsOnly(d)) << c.what;
    }
    // A cut anywhere in the block still loads the chart.
    for (std::size_t n = fields.size(); n < good.size(); ++n) {
        CQZDoc d;
        const std::string warning = LoadChartInput(std::span(good.data(), n), d);
        EXPECT_EQ(warning.empty(), n == fields.size()) << n;
        EXPECT_EQ(d.m_strPlace, "Madrid") << n;
        EXPECT_FALSE(d.m_extension.signedZones) << n;
    }
}

TEST(ChartFileExtension, EntriesOfANewerVersionAreKept) {
    const CQZDoc madrid = MadridChart(0);
    const ExtensionEntry place{0x0123, {'a', 'b', 'c'}};              // depends on the fields
    const ExtensionEntry engine{kTagKeptThroughEdits | 0x0124, {7}};  // does not
    const ExtensionEntry needed{kTagNeededToRead | 0x0125, {}};       // changes the reading
    const auto path = TempDir() / "newer.ast";
    const Bytes file = Concat({FieldsOnly(madrid), Block({place, {kTagSignedZones, {}}, engine})});
    WriteFile(path, file);
    CQZDoc d;
    FileResult r = LoadChartFile(path, d);
    ASSERT_TRUE(r) << r.message;
    EXPECT_EQ(r.warning, "");
    EXPECT_TRUE(d.m_extension.signedZones);
    EXPECT_EQ(d.m_extension.unknown, (std::vector<ExtensionEntry>{place, engine}));
    // Saved unchanged, the entries go back (after this version's own).
    const Bytes resaved = Concat({FieldsOnly(madrid), Block({{kTagSignedZones, {}}, place, engine})});
    EXPECT_EQ(StoreChart(d), resaved);
    CQZDoc again;
    EXPECT_EQ(LoadChartInput(resaved, again), "");
    EXPECT_EQ(StoreChart(again), resaved);
    // Once the fields change, only what does not depend on them stays.
    d.m_strName = "Changed";
    EXPECT_EQ(StoreChart(d), Concat({FieldsOnly(d), Block({{kTagSignedZones, {}}, engine})}));

    // An entry the reading depends on is kept too, and the user is told.
    WriteFile(path, Concat({FieldsOnly(madrid), Block({needed})}));
    r = LoadChartFile(path, d);
    ASSERT_TRUE(r) << r.message;
    EXPECT_NE(
        r.warning.find("this version cannot read (entry 8125); the chart may be computed differently here"),
        std::string::npos)
        << r.warning;
    EXPECT_EQ(d.m_extension.unknown, std::vector<ExtensionEntry>{needed});
}

// The engine choice lives in the block: a precise chart reloads precise, a file without the entry (every
// older file) opens with the classic series, and the entry survives edits beside the other entries.
TEST(ChartFileExtension, EngineChoiceRoundTrips) {
    CQZDoc classic = KnownChart();
    ComputeChart(classic);
    EXPECT_EQ(StoreChart(classic), kKnownFile);  // a classic chart saves the bytes of before

    CQZDoc precise = classic;
    precise.m_extension.engine = 1;
    precise.m_extension.node = 1;
    ComputeChart(precise);
    const Bytes saved = StoreChart(precise);
    EXPECT_EQ(saved, Concat({kKnownFile, Block({{kTagEngine, {1, 1}}})}));
    const auto path = TempDir() / "precise.ast";
    WriteFile(path, saved);
    CQZDoc loaded;
    const FileResult r = LoadChartFile(path, loaded);
    ASSERT_TRUE(r) << r.message;
    EXPECT_EQ(r.warning, "");
    EXPECT_EQ(loaded.m_extension.engine, 1);
    EXPECT_EQ(loaded.m_extension.node, 1);
    EXPECT_TRUE(PreciseInEffect(loaded));
    for (int b = 0; b < kSignedBodies; ++b) EXPECT_EQ(loaded.m_bodies[b].dLon, precise.m_bodies[b].dLon) << b;
    EXPECT_EQ(StoreChart(loaded), saved);

    // The same fields without the block: the older reading, the classic series.
    CQZDoc old;
    EXPECT_EQ(LoadChartInput(kKnownFile, old), "");
    EXPECT_EQ(old.m_extension.engine, 0);
    ComputeChart(old);
    EXPECT_FALSE(PreciseInEffect(old));
    EXPECT_EQ(old.m_bodies[kBodyMoon].dLon, classic.m_bodies[kBodyMoon].dLon);

    // With signed zones and an entry of a newer version: each comes back, the engine through edits too.
    CQZDoc madrid = MadridChart(0);
    madrid.m_extension.engine = 1;
    const ExtensionEntry newer{0x0123, {'x'}};
    const Bytes both =
        Concat({FieldsOnly(madrid), Block({{kTagSignedZones, {}}, {kTagEngine, {1, 0}}, newer})});
    CQZDoc d;
    EXPECT_EQ(LoadChartInput(both, d), "");
    EXPECT_TRUE(d.m_extension.signedZones);
    EXPECT_EQ(d.m_extension.engine, 1);
    EXPECT_EQ(d.m_extension.node, 0);
    EXPECT_EQ(StoreChart(d), both);
    d.m_strName = "Changed";
    EXPECT_EQ(StoreChart(d), Concat({FieldsOnly(d), Block({{kTagSignedZones, {}}, {kTagEngine, {1, 0}}})}));
    // Back to the classic series, the entry goes.
    d.m_extension.engine = 0;
    EXPECT_EQ(StoreChart(d), Concat({FieldsOnly(d), Block({{kTagSignedZones, {}}})}));

    // An engine entry that names no engine is a damaged block: the fields load, classic, with a warning.
    struct Case {
        Bytes value;
        const char* warning;
    };
    const Case damaged[] = {
        {{1}, "entry C002 (the engine) holds 1 byte, 2 expected"},
        {{1, 0, 0}, "entry C002 (the engine) holds 3 bytes, 2 expected"},
        {{2, 0}, "entry C002 (the engine) holds 2 bytes that name no engine"},
        {{0, 0}, "entry C002 (the engine) holds 2 bytes that name no engine"},
        {{1, 2}, "entry C002 (the engine) holds 2 bytes that name no engine"},
    };
    for (const Case& c : damaged) {
        CQZDoc x;
        const std::string warning = LoadChartInput(Concat({kKnownFile, Block({{kTagEngine, c.value}})}), x);
        EXPECT_NE(warning.find(c.warning), std::string::npos) << warning;
        EXPECT_EQ(x.m_extension.engine, 0);
        ComputeChart(x);
        EXPECT_EQ(x.m_bodies[kBodyMoon].dLon, classic.m_bodies[kBodyMoon].dLon);
    }
}

TEST(ChartFileExtension, ABlockNeverGrowsBeyondWhatReadersAccept) {
    // An entry kept from a newer file that filled a block leaves room for nothing of this version.
    ChartExtension ext;
    ext.unknown.push_back(
        {0x0123, Bytes(kExtensionMaxBytes - kExtensionMinBytes - kExtensionEntryHeaderBytes, 1)});
    EXPECT_EQ(EncodeExtension(ext).size(), kExtensionMaxBytes);
    ext.signedZones = true;
    const Bytes block = EncodeExtension(ext);
    EXPECT_EQ(block, Block({{kTagSignedZones, {}}}));
    EXPECT_EQ(DecodeExtension(block).warning, "");
}

// The value of an atlas link entry: the place id (8 bytes, little-endian), then the zone name.
Bytes LinkValue(std::uint64_t id, const std::string& zone) {
    Bytes v;
    for (int i = 0; i < 8; ++i) v.push_back(static_cast<std::uint8_t>(id >> (8 * i)));
    v.insert(v.end(), zone.begin(), zone.end());
    return v;
}

TEST(ChartFileExtension, AtlasLinksRoundTripBesideTheFields) {
    CQZDoc d = KnownChart();
    d.m_extension.natalAtlas = {2643743, "Europe/London"};
    d.m_extension.transitAtlas = {0, "America/Los_Angeles"};  // a zone for typed coordinates
    const Bytes saved = StoreChart(d);
    const Bytes expected =
        Concat({FieldsOnly(d), Block({{kTagNatalAtlas, LinkValue(2643743, "Europe/London")},
                                      {kTagTransitAtlas, LinkValue(0, "America/Los_Angeles")}})});
    EXPECT_EQ(saved, expected);
    CQZDoc loaded;
    EXPECT_EQ(LoadChartInput(saved, loaded), "");
    EXPECT_EQ(loaded.m_extension.natalAtlas, d.m_extension.natalAtlas);
    EXPECT_EQ(loaded.m_extension.transitAtlas, d.m_extension.transitAtlas);
    EXPECT_EQ(StoreChart(loaded), saved);
    // A reader that stops after field 49 reads the chart the same; one that skips unknown entries and
    // saves after an edit drops them, since they describe the fields.
    CQZDoc fieldReader;
    EXPECT_EQ(LoadChartInput(FieldsOnly(d), fieldReader), "");
    EXPECT_EQ(StoreChart(fieldReader), FieldsOnly(d));
    EXPECT_EQ(kTagNatalAtlas & (kTagNeededToRead | kTagKeptThroughEdits), 0);
    EXPECT_EQ(kTagTransitAtlas & (kTagNeededToRead | kTagKeptThroughEdits), 0);
    // With signed zones, their entry comes first.
    CQZDoc madrid = MadridChart(0);
    madrid.m_extension.natalAtlas = {3117735, "Europe/Madrid"};
    EXPECT_EQ(StoreChart(madrid),
              Concat({FieldsOnly(madrid), Block({{kTagSignedZones, {}},
                                                 {kTagNatalAtlas, LinkValue(3117735, "Europe/Madrid")}})}));
    // An emptied link is no entry: the chart saves the bytes of before.
    d.m_extension.natalAtlas = {};
    d.m_extension.transitAtlas = {};
    EXPECT_EQ(StoreChart(d), kKnownFile);
}

TEST(ChartFileExtension, AtlasLinksAreReadStrictly) {
    const CQZDoc known = KnownChart();
    struct Case {
        const char* what;
        ExtensionEntry entry;
        const char* warning;  // nullptr: read
    };
    const Case cases[] = {
        {"a place and no zone", {kTagNatalAtlas, LinkValue(524901, "")}, nullptr},
        {"a long zone name", {kTagTransitAtlas, LinkValue(1, "America/Argentina/ComodRivadavia")}, nullptr},
        {"cut id",
         {kTagNatalAtlas, Bytes(7, 1)},
         "entry 0010 (the birth place's atlas link) holds 7 bytes, at least 8 expected"},
        {"nothing in it",
         {kTagTransitAtlas, LinkValue(0, "")},
         "entry 0011 (the transit place's atlas link) holds neither a place nor a zone"},
        {"negative id", {kTagNatalAtlas, LinkValue(~0ull, "UTC")}, "has a negative place id"},
        {"no zone name", {kTagNatalAtlas, LinkValue(1, "Europe/London;")}, "holds no zone name"},
        {"a path", {kTagNatalAtlas, LinkValue(1, "../../etc/passwd")}, "holds no zone name"},
        {"too long", {kTagNatalAtlas, LinkValue(1, std::string(65, 'a'))}, "holds no zone name"},
    };
    for (const Case& c : cases) {
        CQZDoc d;
        const std::string warning = LoadChartInput(Concat({FieldsOnly(known), Block({c.entry})}), d);
        if (!c.warning) {
            EXPECT_EQ(warning, "") << c.what;
            EXPECT_FALSE(
                (c.entry.tag == kTagNatalAtlas ? d.m_extension.natalAtlas : d.m_extension.transitAtlas)
                    .Empty())
                << c.what;
        } else {
            EXPECT_NE(warning.find(c.warning), std::string::npos) << c.what << ": " << warning;
            EXPECT_EQ(d.m_extension, ChartExtension{}) << c.what;
        }
    }
    for (const char* zone : {"Europe/London", "UTC", "Etc/GMT+5", "America/Port-au-Prince"}) {
        EXPECT_TRUE(IsZoneName(zone)) << zone;
    }
    for (const char* zone : {"", "/Europe", "Europe/", "Europe//London", "Europe/Lon don", "Europe/\xC0"}) {
        EXPECT_FALSE(IsZoneName(zone)) << zone;
    }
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
