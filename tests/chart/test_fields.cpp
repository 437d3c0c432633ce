// The field declarations: read from (name, text) pairs as a file of charts would give them, and the
// README's field table, which must say what the declarations say.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "chart/fields.h"
#include "chart/qzdoc.h"

namespace qz::chart {
namespace {

// Follows a field from its name and text into a chart: FindField resolves the name, ParseField
// checks the text against the field's rule and stores it in a FieldValues, and ApplyFields then
// moves the collected values into a CQZDoc. Limits of a single value are refused in ParseField,
// while ApplyFields refuses what shows only in combination, such as a day its month lacks or a
// zone too far west. Both refuse with a FieldError, whose exact text the case tables compare. The
// other tests hold the declarations to the order of their ids, zone texts to a round trip, and the
// README to the declarations.
TEST(Fields, TableIsInIdOrder) {
    // Asserted before the loop, so that a table of another size ends the test before any id is
    // looked up in it.
    ASSERT_EQ(Fields().size(), static_cast<std::size_t>(kFieldCount));
    for (int i = 0; i < kFieldCount; ++i) {
        EXPECT_EQ(static_cast<int>(FieldOf(static_cast<FieldId>(i)).id), i)
            << FieldOf(static_cast<FieldId>(i)).name;
    }
}

TEST(Fields, ReadFromNameAndText) {
    struct Case {
        const char* name;
        // No text at all differs from an empty one: "period" without text is a missing value,
        // "zone" with "" is not a number, and "bc" is accepted only without text.
        std::optional<std::string> text;
        const char* error;  // nullptr: accepted
    };
    // Lengths count characters, not bytes: four Cyrillic letters and 27 Latin ones are reported as
    // 31, though they take 35 bytes in UTF-8. A number of twenty digits gets the range message,
    // not the one for malformed numbers, and a message quotes the number as typed, with its plus
    // sign.
    const Case cases[] = {
        {"date", "2001-02-31", nullptr},  // each value against its own range; ApplyFields checks the date
        {"date", "2000-13-01", "month 13 is outside 1..12"},
        {"transit-date", "0-01-01", "year 0 is outside 1..9999"},
        {"time", "7:05", nullptr},
        {"time", "12:00:60", "second 60 is outside 0..59"},
        {"lat", "33S52", nullptr},
        {"lon", "37n35", "expected degrees, e or w, two digits of minutes, as 37e35 (got '37n35')"},
        {"transit-lon", "180w00", "degrees 180 is outside 0..179"},
        {"zone", "5.75", nullptr},
        {"zone", "+12.75", nullptr},
        {"zone", "-12", nullptr},
        {"transit-zone", "14", nullptr},
        {"zone", "1e1", "'1e1' is not a number"},
        {"zone", "-12.5", "-12.5 is outside -12..14"},
        {"transit-zone", "+14.25", "+14.25 is outside -12..14"},
        {"zone", "--5", "'--5' is not a number"},
        {"zone", "+-5", "'+-5' is not a number"},
        {"zone", "+", "'+' is not a number"},
        {"zone", "", "'' is not a number"},
        {"gender", "3", "3 is outside 0..2"},
        {"type", "", "'' is not a whole number"},
        {"ayanamsa", "10", nullptr},
        {"chart-number", "99999999999999999999", "99999999999999999999 is outside 0..1000000000"},
        {"name", std::string(30, 'a'), nullptr},
        {"name", "Анна" + std::string(27, 'a'), "at most 30 characters (got 31)"},
        {"transit-name", std::string(300, 't'), nullptr},
        {"bc", std::nullopt, nullptr},
        {"bc", "1", "takes no value"},
        {"period", std::nullopt, "missing value"},
    };
    for (const Case& c : cases) {
        const std::optional<FieldRef> field = FindField(c.name);
        ASSERT_TRUE(field) << c.name;
        FieldValues values;
        try {
            // The optional is spelled out because the two branches need a common type. The view
            // points into the case table, which outlives the call.
            ParseField(*field, c.text ? std::optional<std::string_view>(*c.text) : std::nullopt, values);
            EXPECT_EQ(c.error, nullptr) << c.name << " accepted";
        } catch (const FieldError& e) {
            // A refused row that should have passed has no message to compare, so "(accepted)"
            // stands there and the failure shows the message that came instead.
            EXPECT_STREQ(e.what(), c.error ? c.error : "(accepted)") << c.name;
        }
    }
    // The transit prefix counts only for fields that have a transit side, which gender lacks, and
    // only once. Leading dashes belong to the command line, not to the name.
    for (const char* unknown :
         {"frobnicate", "transit-gender", "transit-", "--date", "transit-transit-name"}) {
        EXPECT_FALSE(FindField(unknown)) << unknown;
    }
}

// Dates, clock times and coordinates are read by hand; they take exactly the texts of the patterns
// they were first read with, and nothing else.
TEST(Fields, DateTimeAndAngleTakeTheTextsOfTheirPatterns) {
    // The patterns describe form alone: "99:99" matches the one for time, although its numbers are
    // out of range.
    const std::pair<const char*, std::regex> patterns[] = {
        {"date", std::regex(R"((\d+)-(\d+)-(\d+))")},
        {"time", std::regex(R"((\d+):(\d+)(?::(\d+))?)")},
        {"lat", std::regex(R"((\d{1,3})([nsNS])(\d{2}))")},
        {"lon", std::regex(R"((\d{1,3})([ewEW])(\d{2}))")},
        {"solar-return", std::regex(R"((\d+) ?([Bb][Cc])?)")},
    };
    // Every text of up to five characters over the characters that matter, and some longer ones.
    const std::string alphabet = "0159-:nSewBc ";
    // These reach what five characters cannot, such as a full date or a time with seconds. The
    // empty text is listed here because the loop below starts at length 1.
    std::vector<std::string> texts = {"",           "2001-02-03", "12:30:45", "179w59",
                                      "0010-01-01", "1-1-1-1",    "007n05"};
    // Holds the texts of exactly the previous length. Each round appends each of the 13 characters
    // to each of them, so the five rounds add 13 + 169 + 2197 + 28561 + 371293 = 402233 texts.
    std::vector<std::string> level = {""};
    for (int length = 1; length <= 5; ++length) {
        std::vector<std::string> longer;
        for (const std::string& t : level)
            for (const char c : alphabet) longer.push_back(t + c);
        // The copy has to come before the move below, which gives the contents of longer away.
        texts.insert(texts.end(), longer.begin(), longer.end());
        level = std::move(longer);
    }
    for (const auto& [name, pattern] : patterns) {
        const FieldRef field = *FindField(name);
        for (const std::string& text : texts) {
            FieldValues values;
            std::string error;
            try {
                ParseField(field, text, values);
            } catch (const FieldError& e) {
                error = e.what();
            }
            // A text of the pattern is read or gives a range message; any other one the form's message.
            const bool form = error.rfind("expected", 0) == 0;
            // An accepted text leaves error empty, so it counts as matching, just as a range
            // message does. The assertion ends the test at the first disagreement; with some two
            // million checks, one wrong rule could otherwise flood the output.
            ASSERT_EQ(!form, std::regex_match(text, pattern)) << name << " '" << text << "': " << error;
        }
    }
}

TEST(Fields, ValuesGoToTheirSide) {
    FieldValues values;
    ParseField(*FindField("transit-lat"), "33s52", values);
    ParseField(*FindField("zone"), "-0", values);
    ParseField(*FindField("transit-name"), "Return", values);
    // Without a side, Get looks at the birth side, so a latitude given for the transit must not
    // show up there.
    EXPECT_EQ(values.Get<AngleValue>(FieldId::Lat), nullptr);
    const AngleValue* lat = values.Get<AngleValue>(FieldId::Lat, Side::Transit);
    ASSERT_NE(lat, nullptr);
    EXPECT_EQ(lat->degrees, 33);
    EXPECT_EQ(lat->minutes, 52);
    EXPECT_TRUE(lat->negative);
    // Minus zero equals zero in a comparison, so only the sign bit can tell whether "-0" was
    // stored as plain zero.
    EXPECT_FALSE(std::signbit(values.Get<ZoneValue>(FieldId::Zone)->hours));
    // The transit's name has an id of its own, unlike the latitude above, which shares
    // FieldId::Lat between both sides.
    EXPECT_EQ(*values.Get<std::string>(FieldId::TransitName, Side::Transit), "Return");
    EXPECT_TRUE(values.AnyTransit());
    FieldValues birthOnly;
    // A field without text still counts as given, but on the birth side only.
    ParseField(*FindField("dst"), std::nullopt, birthOnly);
    EXPECT_FALSE(birthOnly.AnyTransit());
}

// A zone with a sign is taken as given; one without lies on the side of the place's longitude, and a
// zone not given moves with a longitude given on the other side, as zones were always typed.
TEST(Fields, ZonesTakeTheirSide) {
    // A birth zone also serves the transit unless that has its own, and is then judged by the
    // transit's longitude. So zone 14 with only a transit longitude of 74w00 becomes -14 there,
    // and the error names transit-zone although that was never given. The flag signedZones is
    // expected true just in the rows where a zone with a plus sign stands at a western longitude;
    // "-5" in the west and "-1" in the east leave it false.
    struct Case {
        std::vector<std::pair<const char*, const char*>> fields;
        float natalEast, transitEast;  // hours east after applying
        bool signedZones;
        const char* error;       // what ApplyFields refuses, or nullptr
        const char* errorField;  // the field it names
    };
    // clang-format off
    const Case cases[] = {
        {{{"lon", "74w00"}, {"zone", "5"}},                           -5.0f,  -5.0f,  false, nullptr, nullptr},
        {{{"lon", "74w00"}, {"zone", "-5"}},                          -5.0f,  -5.0f,  false, nullptr, nullptr},
        {{{"lon", "3w42"}, {"zone", "+1"}},                            1.0f,   1.0f,  true,  nullptr, nullptr},
        {{{"lon", "176w33"}, {"zone", "+12.75"}},                     12.75f, 12.75f, true,  nullptr, nullptr},
        {{{"lon", "0w07"}, {"zone", "0"}},                             0.0f,   0.0f,  false, nullptr, nullptr},
        {{{"lon", "3e00"}, {"zone", "-1"}},                           -1.0f,  -1.0f,  false, nullptr, nullptr},
        {{{"lon", "85e19"}, {"zone", "5.75"}},                         5.75f,  5.75f, false, nullptr, nullptr},
        {{{"lon", "74w00"}},                                         -10.0f, -10.0f,  false, nullptr, nullptr},
        {{{"place", "Москва"}, {"lon", "74w00"}},                      -3.0f,  -3.0f,  false, nullptr, nullptr},
        {{{"place", "Москва"}, {"transit-lon", "118w15"}},              3.0f,  -3.0f,  false, nullptr, nullptr},
        {{{"lon", "3w42"}, {"zone", "+1"}, {"transit-lon", "2e20"}},    1.0f,   1.0f,  true,  nullptr, nullptr},
        {{{"lon", "3w42"}, {"zone", "+1"}, {"transit-lat", "10n00"}},   1.0f,   1.0f,  true,  nullptr, nullptr},
        {{{"lon", "3w42"}, {"zone", "+1"}, {"transit-lon", "74w00"}, {"transit-zone", "5"}}, 1.0f, -5.0f, true, nullptr, nullptr},
        {{{"transit-lon", "3w42"}, {"transit-zone", "+1"}},            10.0f,   1.0f,  true,  nullptr, nullptr},
        {{{"lon", "74w00"}, {"zone", "13"}},                            0.0f,   0.0f,  false,
         "13 at a western longitude is -13, outside -12..14", "zone"},
        {{{"zone", "14"}, {"transit-lon", "74w00"}},                    0.0f,   0.0f,  false,
         "14 at a western longitude is -14, outside -12..14", "transit-zone"},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::string line;
        FieldValues values;
        for (const auto& [name, text] : c.fields) {
            line += std::string(" --") + name + " " + text;
            ParseField(*FindField(name), text, values);
        }
        CQZDoc doc;
        // The rows depend on what this leaves in the document: a zone of 10 hours east, which
        // 74w00 alone turns into -10 and which stays the birth zone when only transit fields are
        // given.
        doc.NewDocumentAt(1173103629);
        try {
            ApplyFields(values, doc);
            EXPECT_EQ(c.error, nullptr) << line << " accepted";
        } catch (const FieldError& e) {
            EXPECT_STREQ(e.what(), c.error ? c.error : "(accepted)") << line;
            EXPECT_EQ(e.Field(), c.errorField ? c.errorField : "") << line;
            // A refused row has no zones to compare; the zeros in its columns are only fillers.
            continue;
        }
        // Exact comparison works because the zones are whole or quarter hours, which a float holds
        // without rounding.
        EXPECT_EQ(doc.ZoneEast(doc.m_natalPlace), c.natalEast) << line;
        EXPECT_EQ(doc.ZoneEast(doc.m_transitPlace), c.transitEast) << line;
        EXPECT_EQ(doc.m_extension.signedZones, c.signedZones) << line;
    }
}

// A date is refused when it does not exist in its calendar, naming the field that holds it; the
// transit's copy of the birth date is checked in the transit's own era.
TEST(Fields, DatesThatDoNotExistAreRefused) {
    struct Case {
        // A null text marks a field given without a value, as bc is.
        std::vector<std::pair<const char*, const char*>> fields;
        const char* error;  // nullptr: accepted
        const char* errorField;
    };
    // Under the Julian rule each fourth year is a leap year, and 1 BC counts as year 0. So 29
    // February exists in 1500 and in 1 BC, but not in 2 BC (year -1) or 1500 BC (year -1499). That
    // is why date 1500-02-29 with transit-bc passes for the birth and fails for the transit's
    // copy, naming transit-date. From 15 October 1582 on, century years need divisibility by 400,
    // which 1900 lacks.
    const Case cases[] = {
        {{{"date", "2001-02-31"}},
         "31 February does not exist: February has 28 days, 29 in a leap year",
         "date"},
        {{{"date", "1900-02-29"}}, "29 February 1900 does not exist: 1900 is not a leap year", "date"},
        {{{"date", "1501-02-29"}},
         "29 February 1501 does not exist: 1501 is not a leap year of the Julian calendar, which dates up to "
         "4 "
         "October 1582 follow",
         "date"},
        {{{"date", "2023-06-31"}}, "31 June does not exist: June has 30 days", "date"},
        {{{"date", "1582-10-05"}},
         "5 October 1582 does not exist: the Gregorian calendar follows 4 October 1582 with 15 October",
         "date"},
        {{{"transit-date", "1582-10-14"}},
         "14 October 1582 does not exist: the Gregorian calendar follows 4 October 1582 with 15 October",
         "transit-date"},
        {{{"date", "0002-02-29"}, {"bc", nullptr}},
         "29 February 2 BC does not exist: 2 BC is not a leap year of the Julian calendar, which dates up to "
         "4 October 1582 follow",
         "date"},
        {{{"date", "1500-02-29"}, {"transit-bc", nullptr}},
         "29 February 1500 BC does not exist: 1500 BC is not a leap year of the Julian calendar, which dates "
         "up to 4 October 1582 follow",
         "transit-date"},
        {{{"date", "1500-02-29"}}, nullptr, nullptr},
        {{{"date", "0001-02-29"}, {"bc", nullptr}}, nullptr, nullptr},
        {{{"date", "2000-02-29"}, {"transit-date", "2024-02-29"}}, nullptr, nullptr},
        {{{"date", "1582-10-04"}, {"transit-date", "1582-10-15"}}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        std::string line;
        FieldValues values;
        for (const auto& [name, text] : c.fields) {
            line += std::string(" --") + name + (text ? std::string(" ") + text : "");
            ParseField(*FindField(name), text ? std::optional<std::string_view>(text) : std::nullopt, values);
        }
        CQZDoc doc;
        doc.NewInputAt(1173103629);
        try {
            ApplyFields(values, doc);
            EXPECT_EQ(c.error, nullptr) << line << " accepted";
        } catch (const FieldError& e) {
            EXPECT_STREQ(e.what(), c.error ? c.error : "(accepted)") << line;
            EXPECT_EQ(e.Field(), c.errorField ? c.errorField : "") << line;
        }
    }
    // A date that exists gives an empty text, not an error.
    EXPECT_EQ(MissingDate(2024, 2, 29, 0), "");
}

// The sign is written only where the longitude's side would suggest the wrong one: -5 in the west
// is "5", but 1 in the west needs "+1" and -1 in the east needs "-1". Reading must apply the same
// side to get the hours back.
TEST(Fields, ZoneTextsReadBackAsTheirZone) {
    struct Case {
        double east;
        bool west;
        const char* text;
    };
    const Case cases[] = {
        {-5, true, "5"},   {1, true, "+1"},         {0, true, "0"},        {3, false, "3"},
        {-1, false, "-1"}, {12.75, true, "+12.75"}, {5.75, false, "5.75"}, {-3.5, true, "3.5"},
    };
    const FieldRule& zone = FieldOf(FieldId::Zone);
    for (const Case& c : cases) {
        EXPECT_EQ(ZoneText(c.east, c.west), c.text);
        EXPECT_EQ(ZoneHoursEast(std::get<ZoneValue>(zone.parse(zone, c.text)), c.west), c.east) << c.text;
    }
}

// Collects the lines from the heading "### Fields" up to the next heading of the same level; other
// lines, deeper headings included, do not end it. The result is empty when the file cannot be read
// or the heading is not spelled exactly so.
std::string ReadmeFieldsSection() {
    std::ifstream in(std::string(QZ_SOURCE_DIR) + "/README.md");
    std::string line, section;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line.rfind("### ", 0) == 0) inside = line == "### Fields";
        if (inside) section += line + "\n";
    }
    return section;
}

// The name of the option in backticks at pos ("`--lat 55n45`" gives "lat").
std::string OptionAt(const std::string& text, std::size_t pos) {
    // Skips the backtick and the two dashes. The name then ends at a space, or at the closing
    // backtick for an option without a value, so "`--bc`" gives "bc".
    const std::size_t start = pos + 3;
    return text.substr(start, text.find_first_of(" `", start) - start);
}

TEST(Fields, ReadmeTableSaysWhatTheDeclarationsSay) {
    const std::string section = ReadmeFieldsSection();
    ASSERT_FALSE(section.empty()) << "README.md has no ### Fields section";
    std::set<std::string> rows, transit;
    std::istringstream lines(section);
    std::string line;
    while (std::getline(lines, line)) {
        // Only table rows that begin with an option count; the table's head, its rule and the
        // prose around it are passed over.
        if (line.rfind("| `--", 0) != 0) continue;
        const std::string name = OptionAt(line, 2);
        rows.insert(name);
        const std::optional<FieldRef> field = FindField(name);
        ASSERT_TRUE(field) << "README names --" << name << ", which is no field";
        // Option | Value | Field: the value column states every range and length of the declaration.
        const std::size_t valueStart = line.find(" | ") + 3;
        // The row's leading bar has no space before it, so the first " | " is the one between
        // option and value, and the next one ends the value column.
        const std::string value = line.substr(valueStart, line.find(" | ", valueStart) - valueStart);
        for (const ValueRule& rule : field->rule->values) {
            std::string expected = rule.RangeText();
            if (rule.kind == ValueRule::Kind::Text) {
                // A text without a length limit leaves the README nothing to state.
                if (rule.hi == kNoLimit) continue;
                expected = "at most " + expected + " characters";
            }
            EXPECT_NE(value.find(expected), std::string::npos)
                << "--" << name << ": README lacks " << expected;
        }
    }
    // Transit options are gathered from the whole section, prose included, and the set makes
    // repeated mentions harmless. They may not have rows of their own, since rows must equal the
    // birth fields exactly.
    for (std::size_t at = section.find("`--transit-"); at != std::string::npos;
         at = section.find("`--transit-", at + 1)) {
        transit.insert(OptionAt(section, at));
    }
    std::set<std::string> birthFields, transitFields;
    for (const FieldRef& f : FieldRefs())
        (f.side == Side::Birth ? birthFields : transitFields).insert(f.Name());
    // Equality of the sets works both ways: a declared field that the README leaves out fails
    // here, and so does a transit option it mentions that is not declared.
    EXPECT_EQ(rows, birthFields);
    EXPECT_EQ(transit, transitFields);
}

}  // namespace
}  // namespace qz::chart
