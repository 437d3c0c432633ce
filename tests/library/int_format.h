// Parser and format checks for the interpretation library files in INT/, shared by the library tests.
// Header only; also holds the name tables the section titles are built from.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace qz::libtest {

struct Section {
    int number = -1;             // value of the number field; -1 when it holds no decimal number
    std::string title;           // rest of the header line, spaces trimmed from both ends
    std::string body;            // everything after the header line up to the next '#' or the end of the file
    size_t headerLength = 0;     // characters of the header line, '#' included, line feed excluded
    bool numberFieldOk = false;  // the three characters after '#' are blanks followed by digits
    bool atLineStart = false;    // the '#' is the first character of its line
};

struct ParsedFile {
    std::string path;
    std::string preamble;  // text in front of the first header
    std::vector<Section> sections;
    std::string error;  // non-empty when the file could not be read
};

// ---- name tables --------------------------------------------------------------------------------

// clang-format off
inline constexpr std::array<std::string_view, 12> kSigns = {
    "Aries", "Taurus",  "Gemini",      "Cancer",    "Leo",      "Virgo",
    "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};

// Nakshatras 0..26 from 0 degrees Aries.
inline constexpr std::array<std::string_view, 27> kNakshatras = {
    "Aswini",            "Bharani",          "Krittika",      "Rohini",           "Mrigasira",
    "Aridra",            "Punarvasau",       "Pushyami",      "Aslesha",          "Makha",
    "Purva Phalguni",    "Uttara Phalguni",  "Hasta",         "Chitra",           "Swati",
    "Visakha",           "Anuradha",         "Jyeshta",       "Mula",             "Purva Ashadha",
    "Uttara Ashadha",    "Sravana",          "Dhanishta",     "Satabhisha",       "Purva Bhadrapada",
    "Uttara Bhadrapada", "Revati"};

// House ordinals 1..12 as the titles spell them.
inline constexpr std::array<std::string_view, 12> kOrdinals = {
    "1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th", "10th", "11th", "12th"};

// Lagna first, then the seven planets in weekday-table order, then the nodes.
inline constexpr std::array<std::string_view, 10> kBodies = {
    "Lagna", "Sun", "Moon", "Mars", "Mercury", "Jupiter", "Venus", "Saturn", "Rahu", "Ketu"};

// The seven planets in the order the aspect tables use (Sun .. Saturn).
inline constexpr std::array<std::string_view, 7> kPlanets = {
    "Sun", "Moon", "Mars", "Mercury", "Jupiter", "Venus", "Saturn"};
// clang-format on

// ---- helpers ------------------------------------------------------------------------------------

// Full path of a library file below the source tree, e.g. LibraryPath("la-s.txt").
#ifdef QZ_SOURCE_DIR
inline std::string LibraryPath(const std::string& fileName) {
    return std::string(QZ_SOURCE_DIR) + "/INT/" + fileName;
}
#endif

inline int WordCount(const std::string& text) {
    int count = 0;
    bool inWord = false;
    for (unsigned char c : text) {
        const bool wordChar = std::isalnum(c) != 0 || c >= 0x80;
        if (wordChar && !inWord) ++count;
        inWord = wordChar || (inWord && (c == '\'' || c == '-'));
    }
    return count;
}

inline bool IsAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x80 && (u >= 0x20 || u == '\n' || u == '\t');
    });
}

inline std::string ToLower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// True when the text holds one of the usual stand-in words as a whole word (case-insensitive).
inline bool HasPlaceholder(const std::string& text) {
    static const std::array<std::string, 5> kWords = {"lorem", "todo", "tbd", "placeholder", "text for"};
    const std::string lower = ToLower(text);
    auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    for (const auto& word : kWords) {
        for (size_t pos = lower.find(word); pos != std::string::npos; pos = lower.find(word, pos + 1)) {
            const bool startOk = pos == 0 || !isLetter(lower[pos - 1]);
            const size_t end = pos + word.size();
            const bool endOk = end >= lower.size() || !isLetter(lower[end]);
            if (startOk && endOk) return true;
        }
    }
    return false;
}

// True when the title names the required text exactly, optionally followed by " - " and a tail.
inline bool TitleNames(const std::string& title, const std::string& required) {
    if (title == required) return true;
    const std::string withTail = required + " - ";
    return title.size() > withTail.size() && title.compare(0, withTail.size(), withTail) == 0;
}

inline std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\n");
    return text.substr(first, last - first + 1);
}

// ---- parser -------------------------------------------------------------------------------------

inline ParsedFile ParseLibraryText(const std::string& text) {
    ParsedFile parsed;
    size_t pos = text.find('#');
    parsed.preamble = text.substr(0, pos == std::string::npos ? text.size() : pos);
    while (pos != std::string::npos) {
        Section section;
        section.atLineStart = pos == 0 || text[pos - 1] == '\n';
        const size_t lineEnd = std::min(text.find('\n', pos), text.size());
        const std::string header = text.substr(pos, lineEnd - pos);
        section.headerLength = header.size();

        const std::string field = header.substr(1, 3);
        size_t i = 0;
        while (i < field.size() && field[i] == ' ') ++i;
        const size_t digitsStart = i;
        while (i < field.size() && std::isdigit(static_cast<unsigned char>(field[i]))) ++i;
        section.numberFieldOk = field.size() == 3 && i == 3 && digitsStart < 3;
        // Like the program's reader: leading blanks skipped, then as many digits as follow.
        size_t j = 1;
        while (j < header.size() && header[j] == ' ') ++j;
        size_t k = j;
        while (k < header.size() && std::isdigit(static_cast<unsigned char>(header[k]))) ++k;
        section.number = k > j ? std::stoi(header.substr(j, std::min<size_t>(k - j, 9))) : -1;

        const std::string rawTitle = header.size() > 4 ? header.substr(4) : std::string();
        const auto tFirst = rawTitle.find_first_not_of(' ');
        section.title = tFirst == std::string::npos
                            ? std::string()
                            : rawTitle.substr(tFirst, rawTitle.find_last_not_of(' ') - tFirst + 1);

        const size_t bodyStart = lineEnd < text.size() ? lineEnd + 1 : text.size();
        pos = text.find('#', bodyStart);
        section.body = text.substr(bodyStart, (pos == std::string::npos ? text.size() : pos) - bodyStart);
        parsed.sections.push_back(std::move(section));
    }
    return parsed;
}

inline ParsedFile ParseLibraryFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ParsedFile failed;
        failed.path = path;
        failed.error = "cannot open " + path;
        return failed;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ParsedFile parsed = ParseLibraryText(text);
    parsed.path = path;
    return parsed;
}

// Sections with the given number (none, one, or more when a number is duplicated).
inline std::vector<const Section*> FindSections(const ParsedFile& file, int number) {
    std::vector<const Section*> found;
    for (const auto& section : file.sections)
        if (section.number == number) found.push_back(&section);
    return found;
}

// Every breach of the file format, one message per problem; empty when the file is sound.
inline std::vector<std::string> CheckFormat(const ParsedFile& file, int minWords = 40) {
    std::vector<std::string> problems;
    auto report = [&](const std::string& message) { problems.push_back(file.path + ": " + message); };
    if (!file.error.empty()) {
        report(file.error);
        return problems;
    }
    if (file.preamble.empty()) report("no text in front of the first header");
    if (!IsAscii(file.preamble)) report("non-ASCII or control character in the preamble");
    if (file.sections.empty()) report("no sections");

    std::map<int, int> numbers;
    std::map<std::string, int> bodies;
    for (const auto& s : file.sections) {
        const std::string where = "section " + std::to_string(s.number) + " '" + s.title + "': ";
        if (!s.atLineStart) report(where + "'#' inside a line (a '#' in a body or title?)");
        if (!s.numberFieldOk) report(where + "number field is not three characters of blanks and digits");
        if (s.headerLength > 127) report(where + "header longer than 127 characters");
        if (s.title.empty()) report(where + "empty title");
        if (s.body.size() > 9999) report(where + "body longer than 9999 characters");
        if (WordCount(s.body) < minWords)
            report(where + "only " + std::to_string(WordCount(s.body)) + " words");
        if (!IsAscii(s.title) || !IsAscii(s.body)) report(where + "non-ASCII or control character");
        if (HasPlaceholder(s.title) || HasPlaceholder(s.body)) report(where + "placeholder text");
        if (++numbers[s.number] == 2) report(where + "duplicate section number");
        const std::string key = Trim(s.body);
        if (!key.empty() && bodies.count(key) != 0)
            report(where + "body identical to section " + std::to_string(bodies[key]));
        bodies.emplace(key, s.number);
    }
    return problems;
}

// All problems joined for a test failure message.
inline std::string JoinProblems(const std::vector<std::string>& problems) {
    std::ostringstream out;
    for (const auto& p : problems) out << p << '\n';
    return out.str();
}

}  // namespace qz::libtest
