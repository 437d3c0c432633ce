// The rules the interpretation library is held to beyond its format: sentences and their normalised
// forms, the verdict of each pada, aspect and house-lord section computed from the chart's own tables,
// the words that state a verdict, and the checks that compare what a section says with those tables.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "chart/dasa.h"
#include "chart/names.h"
#include "int_format.h"

namespace qz::libtest {

// ---- text ---------------------------------------------------------------------------------------

// Lower case, every character that is not a letter or a digit turned into a blank, blanks collapsed.
inline std::string Normalise(std::string_view text) {
    std::string out;
    bool blank = true;
    for (const char ch : text) {
        const auto u = static_cast<unsigned char>(ch);
        if (std::isalnum(u) != 0) {
            out += static_cast<char>(std::tolower(u));
            blank = false;
        } else if (!blank) {
            out += ' ';
            blank = true;
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

inline std::vector<std::string> Tokens(std::string_view normalised) {
    std::vector<std::string> tokens;
    std::istringstream in{std::string(normalised)};
    for (std::string word; in >> word;) tokens.push_back(word);
    return tokens;
}

// A body as one line: line feeds become blanks, runs of blanks one blank, markup tags dropped.
inline std::string Flatten(std::string_view body) {
    std::string out;
    bool inTag = false;
    for (const char ch : body) {
        if (ch == '<') inTag = true;
        if (inTag) {
            if (ch == '>') inTag = false;
            continue;
        }
        const bool blank = ch == '\n' || ch == '\t' || ch == ' ' || ch == '\r';
        if (blank) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += ch;
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The sentences of a body as written (flattened): a sentence ends at '.', '!' or '?' followed, after
// any closing quotes or brackets, by a blank or the end of the text.
inline std::vector<std::string> Sentences(std::string_view body) {
    const std::string text = Flatten(body);
    std::vector<std::string> sentences;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '.' && text[i] != '!' && text[i] != '?') continue;
        size_t j = i + 1;
        while (j < text.size() && (text[j] == '"' || text[j] == '\'' || text[j] == ')')) ++j;
        if (j < text.size() && text[j] != ' ') continue;
        const std::string sentence = Trim(text.substr(start, j - start));
        if (!sentence.empty()) sentences.push_back(sentence);
        start = j;
        i = j;
    }
    const std::string rest = Trim(text.substr(std::min(start, text.size())));
    if (!rest.empty()) sentences.push_back(rest);
    return sentences;
}

inline int NormalisedWordCount(std::string_view normalised) {
    return normalised.empty() ? 0
                              : static_cast<int>(std::count(normalised.begin(), normalised.end(), ' ')) + 1;
}

// ---- terms: words, stems ("prosper*") and phrases ("needs watching") ----------------------------

struct Term {
    std::string pattern;             // as written in the rule, e.g. "harm*"
    std::vector<std::string> words;  // normalised words of the term
    bool stem = false;               // the last word matches any word that starts with it
};

inline Term MakeTerm(std::string_view pattern) {
    Term term;
    term.pattern = std::string(pattern);
    std::string_view body = pattern;
    if (!body.empty() && body.back() == '*') {
        term.stem = true;
        body.remove_suffix(1);
    }
    term.words = Tokens(Normalise(body));
    return term;
}

inline std::vector<Term> MakeTerms(std::initializer_list<std::string_view> patterns) {
    std::vector<Term> terms;
    for (const auto pattern : patterns) terms.push_back(MakeTerm(pattern));
    return terms;
}

// The words of the text that match the term (the matched words joined), one entry per match.
inline std::vector<std::string> Matches(const std::vector<std::string>& tokens, const Term& term) {
    std::vector<std::string> found;
    const size_t n = term.words.size();
    if (n == 0 || tokens.size() < n) return found;
    for (size_t i = 0; i + n <= tokens.size(); ++i) {
        bool ok = true;
        for (size_t k = 0; k < n && ok; ++k) {
            const std::string& want = term.words[k];
            const std::string& got = tokens[i + k];
            ok = (term.stem && k + 1 == n) ? got.compare(0, want.size(), want) == 0 : got == want;
        }
        if (!ok) continue;
        std::string words;
        for (size_t k = 0; k < n; ++k) words += (k ? " " : "") + tokens[i + k];
        found.push_back(words);
    }
    return found;
}

// Every match of any of the terms, as "word" or "word (stem*)".
inline std::vector<std::string> MatchesOfAny(const std::vector<std::string>& tokens,
                                             const std::vector<Term>& terms) {
    std::vector<std::string> found;
    for (const auto& term : terms)
        for (const auto& word : Matches(tokens, term))
            found.push_back(word == term.pattern ? "'" + word + "'"
                                                 : "'" + word + "' (" + term.pattern + ")");
    return found;
}

// ---- verdicts from the program's tables ---------------------------------------------------------

enum class Verdict { Good, Mixed, Hard, Impossible };

inline const char* VerdictName(Verdict v) {
    switch (v) {
        case Verdict::Good:
            return "good";
        case Verdict::Mixed:
            return "mixed";
        case Verdict::Hard:
            return "hard";
        case Verdict::Impossible:
            return "impossible";
    }
    return "";
}

// Bodies by the chart's index: 1 Sun .. 7 Saturn, 8 Rahu, 9 Ketu.
inline constexpr int kRahu = chart::kBodyRahu;
inline constexpr int kKetu = chart::kBodyKetu;

inline const chart::BodyRow& BodyRowOf(int body) {
    return chart::kBodies[static_cast<size_t>(body)];
}

// Own signs from the two own-sign columns. A planet with one sign holds kNoSecondOwnSign in the second
// column; the nodes hold 0 there. For Ketu, which acts like Mars, that 0 is Aries, the other sign of
// Mars; Rahu's one sign is Aquarius and its 0 is only a filler.
inline bool OwnsSign(int body, int sign) {
    const chart::BodyRow& row = BodyRowOf(body);
    if (sign == row.ownSign1) return true;
    if (row.ownSign2 == chart::kNoSecondOwnSign || body == kRahu) return false;
    return sign == row.ownSign2;
}

enum class Dignity { Exalted, Debilitated, Own, Friend, Neutral, Enemy };

inline Dignity DignityIn(int body, int sign) {
    const chart::BodyRow& row = BodyRowOf(body);
    if (sign == row.exaltSign) return Dignity::Exalted;
    if (sign == (row.exaltSign + 6) % 12) return Dignity::Debilitated;
    if (OwnsSign(body, sign)) return Dignity::Own;
    const int lord = chart::kSigns[static_cast<size_t>(sign)].ruler;
    if (lord == body) return Dignity::Own;
    // The nodes hold no natural relationships: every column is 0, so every other sign is neutral.
    switch (row.relation[lord - 1]) {
        case 2:
            return Dignity::Friend;
        case 1:
            return Dignity::Enemy;
        default:
            return Dignity::Neutral;
    }
}

inline int DignityScore(Dignity d) {
    switch (d) {
        case Dignity::Exalted:
        case Dignity::Own:
            return 2;
        case Dignity::Friend:
            return 1;
        case Dignity::Neutral:
            return 0;
        case Dignity::Enemy:
            return -1;
        case Dignity::Debilitated:
            return -2;
    }
    return 0;
}

// The sign of pada q (0..107) and its navamsa sign.
inline int PadaSign(int q) {
    return q / 9;
}
inline int PadaNavamsa(int q) {
    return q % 12;
}

// A body in pada q: twice the rasi dignity plus the navamsa dignity.
inline Verdict PadaVerdict(int body, int q) {
    const int total =
        2 * DignityScore(DignityIn(body, PadaSign(q))) + DignityScore(DignityIn(body, PadaNavamsa(q)));
    return total >= 2 ? Verdict::Good : total <= -3 ? Verdict::Hard : Verdict::Mixed;
}

// A full aspect of planet `from` on planet `to` (both 1..7): the aspecting planet's nature plus how the
// aspected one counts it. Sun, Mercury and Venus never stand far enough apart to aspect each other.
inline Verdict AspectVerdict(int to, int from) {
    const auto inner = [](int b) {
        return b == chart::kBodySun || b == chart::kBodyMercury || b == chart::kBodyVenus;
    };
    if (inner(to) && inner(from)) return Verdict::Impossible;
    const int nature = BodyRowOf(from).nature == 2 ? 1 : -1;
    const int relation = BodyRowOf(to).relation[from - 1];
    const int score = nature + (relation == 2 ? 1 : relation == 1 ? -1 : 0);
    return score >= 1 ? Verdict::Good : score <= -1 ? Verdict::Hard : Verdict::Mixed;
}

inline bool IsDusthana(int h) {
    return h == 6 || h == 8 || h == 12;
}
inline bool IsKendra(int h) {
    return h == 1 || h == 4 || h == 7 || h == 10;
}
inline bool IsTrikona(int h) {
    return h == 1 || h == 5 || h == 9;
}

// The lord of house x (1..12) placed in house y.
inline Verdict HouseLordVerdict(int x, int y) {
    if (x == y) return IsDusthana(x) ? Verdict::Mixed : Verdict::Good;
    if (IsDusthana(y)) return IsDusthana(x) ? Verdict::Mixed : Verdict::Hard;
    if (IsDusthana(x)) return Verdict::Mixed;
    if (IsKendra(y) || IsTrikona(y)) return Verdict::Good;
    if (y == 2 || y == 11) return x == 3 ? Verdict::Mixed : Verdict::Good;
    return Verdict::Mixed;
}

struct YogaPermit {
    bool raja = false;      // a kendra lord and a trikona lord joined, neither a dusthana lord
    bool viparita = false;  // a dusthana lord in a dusthana (its own: Harsha, Sarala, Vimala)
    bool dhana = false;     // lords of the houses of wealth (1, 2, 5, 9, 11) joined
};

inline YogaPermit HouseLordYogas(int x, int y) {
    YogaPermit p;
    p.viparita = IsDusthana(x) && IsDusthana(y);
    if (x == y) return p;
    const auto wealth = [](int h) { return h == 1 || h == 2 || h == 5 || h == 9 || h == 11; };
    p.raja =
        !IsDusthana(x) && !IsDusthana(y) && ((IsKendra(x) && IsTrikona(y)) || (IsTrikona(x) && IsKendra(y)));
    p.dhana = wealth(x) && wealth(y);
    return p;
}

// ---- the generated files ------------------------------------------------------------------------

enum class FileKind { Pada, Aspect, HouseLord, Nakshatra, Man, Woman };

struct GeneratedFile {
    const char* name;
    FileKind kind;
    int body;  // chart body index of a pada or aspect file (1..9), else 0
};

// clang-format off
inline const std::vector<GeneratedFile>& GeneratedFiles() {
    static const std::vector<GeneratedFile> files = {
        {"su-n.txt", FileKind::Pada, 1},     {"mo-n.txt", FileKind::Pada, 2},   {"ma-n.txt", FileKind::Pada, 3},
        {"me-n.txt", FileKind::Pada, 4},     {"ju-n.txt", FileKind::Pada, 5},   {"ve-n.txt", FileKind::Pada, 6},
        {"sa-n.txt", FileKind::Pada, 7},     {"ra-n.txt", FileKind::Pada, 8},   {"ke-n.txt", FileKind::Pada, 9},
        {"su-za.txt", FileKind::Aspect, 1},  {"mo-za.txt", FileKind::Aspect, 2}, {"ma-za.txt", FileKind::Aspect, 3},
        {"me-za.txt", FileKind::Aspect, 4},  {"ju-za.txt", FileKind::Aspect, 5}, {"ve-za.txt", FileKind::Aspect, 6},
        {"sa-za.txt", FileKind::Aspect, 7},
        {"ho-h.txt", FileKind::HouseLord, 0},
        {"zz-a.txt", FileKind::Nakshatra, 0}, {"zz-m.txt", FileKind::Man, 0},   {"zz-f.txt", FileKind::Woman, 0},
    };
    return files;
}
// clang-format on

inline void PrintTo(const GeneratedFile& file, std::ostream* out) {
    *out << file.name;
}

// The k-th (1..6) planet other than `body` (1..7), Sun .. Saturn: the aspecting planet of section 6n + k.
inline int AspectingPlanet(int body, int k) {
    int seen = 0;
    for (int p = 1; p <= 7; ++p)
        if (p != body && ++seen == k) return p;
    return 0;
}

// The verdict a section must state; false when the file's sections carry none.
inline bool SectionVerdict(const GeneratedFile& file, int number, Verdict* verdict) {
    switch (file.kind) {
        case FileKind::Pada:
            if (number < 1 || number > 108) return false;
            *verdict = PadaVerdict(file.body, number - 1);
            return true;
        case FileKind::Aspect:
            if (number < 1 || number > 162) return false;
            *verdict = AspectVerdict(file.body, AspectingPlanet(file.body, (number - 1) % 6 + 1));
            return true;
        case FileKind::HouseLord:
            if (number < 1 || number > 144) return false;
            *verdict = HouseLordVerdict((number - 1) / 12 + 1, (number - 1) % 12 + 1);
            return true;
        default:
            return false;
    }
}

// The nakshatra (0..26) a section speaks of, or -1 for a file not ordered by nakshatra.
inline int SectionNakshatra(const GeneratedFile& file, int number) {
    switch (file.kind) {
        case FileKind::Pada:
            return (number - 1) / 4;
        case FileKind::Aspect:
            return (number - 1) / 6;
        case FileKind::Nakshatra:
            return (number - 1) / 3;
        case FileKind::Man:
        case FileKind::Woman:
            return number - 1;
        default:
            return -1;
    }
}

// ---- breaches -----------------------------------------------------------------------------------

struct Breach {
    int section;
    std::string what;
};

// At most `cap` breaches, one a line, each with the file and section, then how many were left out.
inline std::string FormatBreaches(const std::string& file, const std::vector<Breach>& breaches,
                                  size_t cap = 30) {
    std::ostringstream out;
    out << file << ": " << breaches.size() << (breaches.size() == 1 ? " breach" : " breaches") << '\n';
    for (size_t i = 0; i < breaches.size() && i < cap; ++i)
        out << "  " << file << " #" << breaches[i].section << ": " << breaches[i].what << '\n';
    if (breaches.size() > cap) out << "  ... and " << breaches.size() - cap << " more\n";
    return out.str();
}

inline std::string Quote(const std::string& sentence, size_t limit = 160) {
    return "\"" + (sentence.size() > limit ? sentence.substr(0, limit) + "..." : sentence) + "\"";
}

// ---- the verdict words --------------------------------------------------------------------------

inline const std::vector<Term>& GoodWords() {
    static const auto terms = MakeTerms({"favourable", "favorable", "auspicious", "fortunate", "excellent",
                                         "prosper*", "flourish*", "thriv*", "help arrives"});
    return terms;
}
inline const std::vector<Term>& HardWords() {
    static const auto terms =
        MakeTerms({"unfavourable", "unfavorable", "inauspicious", "unfortunate", "afflict*", "harm", "harms",
                   "harmed", "harmful", "harming", "misfortune", "ill-placed", "needs watching", "suffer*",
                   "obstruct*", "danger*"});
    return terms;
}
inline const std::vector<Term>& MixedWords() {
    static const auto terms = MakeTerms({"mixed", "double-edged", "two-sided", "on balance"});
    return terms;
}

// A good section uses a GOOD word and no HARD word, a hard one the reverse, a mixed one a MIXED word;
// a section of an aspect that cannot occur uses neither GOOD nor HARD words.
inline std::vector<Breach> CheckVerdictWords(const GeneratedFile& file, const ParsedFile& parsed) {
    std::vector<Breach> breaches;
    for (const auto& s : parsed.sections) {
        Verdict verdict{};
        if (!SectionVerdict(file, s.number, &verdict)) continue;
        const std::string tag = std::string("(") + VerdictName(verdict) + ") ";
        bool good = false;
        bool hard = false;
        bool mixed = false;
        for (const auto& sentence : Sentences(s.body)) {
            const auto tokens = Tokens(Normalise(sentence));
            const auto g = MatchesOfAny(tokens, GoodWords());
            const auto h = MatchesOfAny(tokens, HardWords());
            good = good || !g.empty();
            hard = hard || !h.empty();
            mixed = mixed || !MatchesOfAny(tokens, MixedWords()).empty();
            const bool goodBanned = verdict == Verdict::Hard || verdict == Verdict::Impossible;
            const bool hardBanned = verdict == Verdict::Good || verdict == Verdict::Impossible;
            if (goodBanned)
                for (const auto& w : g)
                    breaches.push_back({s.number, tag + "GOOD word " + w + " in " + Quote(sentence)});
            if (hardBanned)
                for (const auto& w : h)
                    breaches.push_back({s.number, tag + "HARD word " + w + " in " + Quote(sentence)});
        }
        if (verdict == Verdict::Good && !good)
            breaches.push_back(
                {s.number, tag + "no GOOD word (favourable, auspicious, fortunate, excellent, ...)"});
        if (verdict == Verdict::Hard && !hard)
            breaches.push_back({s.number, tag + "no HARD word (unfavourable, afflict*, harm, suffer*, ...)"});
        if (verdict == Verdict::Mixed && !mixed)
            breaches.push_back(
                {s.number, tag + "no MIXED word (mixed, double-edged, two-sided, on balance)"});
    }
    return breaches;
}

// ---- yogas and the wording of the house-lord file -----------------------------------------------

// "raja yoga", "dhana yoga" and "viparita" only in the house-lord file, and there only in the
// sections whose placement forms that yoga.
inline std::vector<Breach> CheckYogaWords(const std::string& fileName, const ParsedFile& parsed) {
    std::vector<Breach> breaches;
    const bool houseLords = fileName == "ho-h.txt";
    for (const auto& s : parsed.sections) {
        YogaPermit permit;
        if (houseLords && s.number >= 1 && s.number <= 144)
            permit = HouseLordYogas((s.number - 1) / 12 + 1, (s.number - 1) % 12 + 1);
        for (const auto& sentence : Sentences(s.body)) {
            const auto t = Tokens(Normalise(sentence));
            bool raja = false;
            bool viparita = false;
            bool dhana = false;
            for (size_t i = 0; i < t.size(); ++i) {
                const bool yogaNext = i + 1 < t.size() && t[i + 1].compare(0, 4, "yoga") == 0;
                if (t[i].compare(0, 8, "viparita") == 0) viparita = true;
                if ((t[i] == "raja" && yogaNext) || t[i].compare(0, 8, "rajayoga") == 0)
                    raja = raja || i == 0 || t[i - 1].compare(0, 8, "viparita") != 0;
                if ((t[i] == "dhana" && yogaNext) || t[i].compare(0, 9, "dhanayoga") == 0) dhana = true;
            }
            const std::string where = houseLords ? " where the placement forms none: " : " outside ho-h: ";
            if (raja && !permit.raja) breaches.push_back({s.number, "raja yoga" + where + Quote(sentence)});
            if (viparita && !permit.viparita)
                breaches.push_back({s.number, "viparita" + where + Quote(sentence)});
            if (dhana && !permit.dhana)
                breaches.push_back({s.number, "dhana yoga" + where + Quote(sentence)});
        }
    }
    return breaches;
}

// The affairs of the 6th, 8th and 12th never prosper; a lord is no significator of its house; a lord in
// its own house is in no "other" trikona and rules no "both houses".
inline std::vector<Breach> CheckHouseLordWording(const ParsedFile& parsed) {
    static const auto thriving = MakeTerms({"prosper*", "flourish*", "thriv*"});
    static const auto significator = MakeTerms({"significator*"});
    static const auto anotherTrikona = MakeTerms({"another trikona"});
    static const auto bothHouses = MakeTerms({"both houses"});
    std::vector<Breach> breaches;
    for (const auto& s : parsed.sections) {
        if (s.number < 1 || s.number > 144) continue;
        const int x = (s.number - 1) / 12 + 1;
        const int y = (s.number - 1) % 12 + 1;
        for (const auto& sentence : Sentences(s.body)) {
            const auto t = Tokens(Normalise(sentence));
            if (IsDusthana(x) || IsDusthana(y))
                for (const auto& w : MatchesOfAny(t, thriving))
                    breaches.push_back(
                        {s.number, w + " in a section of the 6th, 8th or 12th: " + Quote(sentence)});
            for (const auto& w : MatchesOfAny(t, significator))
                breaches.push_back(
                    {s.number, w + " (a house lord is not its house's significator): " + Quote(sentence)});
            if (x == y) {
                for (const auto& w : MatchesOfAny(t, anotherTrikona))
                    breaches.push_back({s.number, w + " for a lord in its own house: " + Quote(sentence)});
                for (const auto& w : MatchesOfAny(t, bothHouses))
                    breaches.push_back({s.number, w + " for a lord in its own house: " + Quote(sentence)});
            }
        }
    }
    return breaches;
}

// ---- dignity words of the pada files ------------------------------------------------------------

inline std::vector<Breach> CheckPadaDignityWords(const GeneratedFile& file, const ParsedFile& parsed) {
    static const auto exalted = MakeTerms({"exalted"});
    static const auto debilitated = MakeTerms({"debilitated", "neecha"});
    static const auto vargottama = MakeTerms({"vargottama"});
    std::vector<Breach> breaches;
    for (const auto& s : parsed.sections) {
        if (s.number < 1 || s.number > 108) continue;
        const int q = s.number - 1;
        const Dignity rasi = DignityIn(file.body, PadaSign(q));
        const Dignity navamsa = DignityIn(file.body, PadaNavamsa(q));
        const bool isExalted = rasi == Dignity::Exalted || navamsa == Dignity::Exalted;
        const bool isDebilitated = rasi == Dignity::Debilitated || navamsa == Dignity::Debilitated;
        const bool isVargottama = PadaSign(q) == PadaNavamsa(q);
        for (const auto& sentence : Sentences(s.body)) {
            const auto t = Tokens(Normalise(sentence));
            if (!isExalted)
                for (const auto& w : MatchesOfAny(t, exalted))
                    breaches.push_back(
                        {s.number, w + " but exalted in neither rasi nor navamsa: " + Quote(sentence)});
            if (!isDebilitated)
                for (const auto& w : MatchesOfAny(t, debilitated))
                    breaches.push_back(
                        {s.number, w + " but debilitated in neither rasi nor navamsa: " + Quote(sentence)});
            if (!isVargottama)
                for (const auto& w : MatchesOfAny(t, vargottama))
                    breaches.push_back(
                        {s.number, w + " but the navamsa is another sign: " + Quote(sentence)});
        }
    }
    return breaches;
}

// ---- the nakshatra file's wording ---------------------------------------------------------------

// A sign has a ruler and is none; "ruled by Saturn and Saturn" names one lord twice.
inline std::vector<Breach> CheckNakshatraWording(const ParsedFile& parsed) {
    static const auto rulerOfRising = MakeTerms({"the ruler of the rising sign"});
    std::vector<Breach> breaches;
    for (const auto& s : parsed.sections) {
        for (const auto& sentence : Sentences(s.body)) {
            const auto t = Tokens(Normalise(sentence));
            for (const auto& w : MatchesOfAny(t, rulerOfRising))
                breaches.push_back({s.number, w + " (a sign is ruled, not a ruler): " + Quote(sentence)});
            for (size_t i = 0; i + 3 < t.size(); ++i) {
                if (t[i] != "ruled" || t[i + 1] != "by") continue;
                size_t a = i + 2;
                if (t[a] == "the" && a + 1 < t.size()) ++a;
                size_t b = a + 1;
                if (b >= t.size() || t[b] != "and") continue;
                ++b;
                if (b < t.size() && t[b] == "the") ++b;
                if (b < t.size() && t[b] == t[a])
                    breaches.push_back(
                        {s.number, "'ruled by " + t[a] + " and " + t[a] + "': " + Quote(sentence)});
            }
        }
    }
    return breaches;
}

// ---- facts named in a section against the nakshatra rows ----------------------------------------

inline std::string LowerName(const char* name) {
    return Normalise(name);
}

// Other words for the animals that are not the program's, so that a wrong animal is caught too.
inline const std::vector<std::string>& OtherAnimalWords() {
    static const std::vector<std::string> words = {
        "deer", "stag", "doe",  "rabbit", "snake",    "cobra", "goat",   "ram",     "ewe",    "mouse",
        "mice", "ox",   "bull", "mare",   "stallion", "ape",   "jackal", "panther", "leopard"};
    return words;
}

// The yoni animal a word names (an index of kYoniAnimals), -2 for an animal the program has no
// yoni of, -1 for no animal.
inline int AnimalOf(const std::string& token) {
    for (size_t a = 0; a < chart::kYoniAnimals.size(); ++a) {
        const std::string name = LowerName(chart::kYoniAnimals[a]);
        if (token == name || token == name + "s" || token == name + "es") return static_cast<int>(a);
    }
    for (const auto& w : OtherAnimalWords())
        if (token == w || token == w + "s") return -2;
    return -1;
}

// Names of the gana and nadi values (program's word first, then the usual other names).
inline std::vector<std::string> GanaWords(int gana) {
    std::vector<std::string> words{LowerName(chart::kGanaNames[static_cast<size_t>(gana)])};
    if (gana == 1) words.push_back("manusha");
    return words;
}
inline std::vector<std::string> NadiWords(int nadi) {
    // Kapha is the last (antya) nadi, pitta the middle (madhya), vata the first (adi).
    static const std::array<std::vector<std::string>, 3> others = {
        std::vector<std::string>{"kapha", "antya"}, std::vector<std::string>{"pitta", "madhya"},
        std::vector<std::string>{"adi", "aadi"}};
    std::vector<std::string> words{LowerName(chart::kNadiNames[static_cast<size_t>(nadi)])};
    for (const auto& w : others[static_cast<size_t>(nadi)]) words.push_back(w);
    return words;
}

inline int NadiOf(const std::string& token) {
    for (int n = 0; n < 3; ++n)
        for (const auto& w : NadiWords(n))
            if (token == w) return n;
    return -1;
}
inline int GanaOf(const std::string& token) {
    for (int g = 0; g < 3; ++g)
        for (const auto& w : GanaWords(g))
            if (token == w) return g;
    return -1;
}

// The body a word names (chart index 1..9), or 0.
inline int BodyOf(const std::string& token) {
    for (int b = 1; b <= 9; ++b)
        if (token == LowerName(chart::kBodies[static_cast<size_t>(b)].english)) return b;
    return 0;
}

inline int NakshatraLord(int n) {
    return chart::kVimsottariLord[n % 9];
}

// The nakshatra whose library name (or usual other spelling) starts at t[i], with its length in words.
inline int NakshatraAt(const std::vector<std::string>& t, size_t i, size_t* length) {
    static const std::vector<std::pair<std::string, int>> names = [] {
        std::vector<std::pair<std::string, int>> v;
        for (int n = 0; n < 27; ++n) v.emplace_back(Normalise(kNakshatras[static_cast<size_t>(n)]), n);
        const std::pair<const char*, int> others[] = {
            {"ashwini", 0},       {"krittika", 2},     {"mrigashira", 4},   {"ardra", 5},
            {"punarvasu", 6},     {"pushya", 7},       {"ashlesha", 8},     {"magha", 9},
            {"vishakha", 15},     {"jyeshtha", 17},    {"moola", 18},       {"shravana", 21},
            {"dhanishtha", 22},   {"shatabhisha", 23}, {"satabhishak", 23}, {"purvashadha", 19},
            {"uttarashadha", 20}, {"swathi", 14}};
        for (const auto& [name, n] : others) v.emplace_back(name, n);
        return v;
    }();
    for (const auto& [name, n] : names) {
        const auto words = Tokens(name);
        if (i + words.size() > t.size()) continue;
        if (std::equal(words.begin(), words.end(), t.begin() + static_cast<long>(i))) {
            *length = words.size();
            return n;
        }
    }
    return -1;
}

// Statements of a nakshatra's lord in the normalised words of a sentence: pairs of (nakshatra, body),
// where nakshatra -1 means the section's own nakshatra.
inline std::vector<std::pair<int, int>> LordStatements(const std::vector<std::string>& t) {
    std::vector<std::pair<int, int>> found;
    // The body a lord phrase from t[start] to t[end - 1] names: the one in front of it ("Mars, lord of
    // Chitra", "Ketu as the star lord"), else the one after it ("lord of the star is Ketu"), unless that
    // one is a possessive ("lord of the star, is the Sun's friend").
    auto lordNamed = [&](size_t start, size_t end) {
        size_t j = start;
        for (int skipped = 0; j > 0 && skipped < 2; ++skipped) {
            const std::string& w = t[j - 1];
            if (w != "the" && w != "its" && w != "as" && w != "being") break;
            --j;
        }
        if (j > 0 && BodyOf(t[j - 1]) != 0) return BodyOf(t[j - 1]);
        size_t k = end;
        while (k < t.size() && (t[k] == "is" || t[k] == "the" || t[k] == "being")) ++k;
        if (k >= t.size() || BodyOf(t[k]) == 0) return 0;
        if (k + 1 < t.size() && t[k + 1] == "s") return 0;
        return BodyOf(t[k]);
    };
    for (size_t i = 0; i < t.size(); ++i) {
        // "star lord Ketu", "Ketu, the nakshatra lord", "Vimsottari lord Ketu"
        if ((t[i] == "star" || t[i] == "nakshatra" || t[i] == "vimsottari") && i + 1 < t.size() &&
            t[i + 1] == "lord") {
            if (const int b = lordNamed(i, i + 2)) found.emplace_back(-1, b);
        }
        // "lord of the nakshatra is Ketu", "Ketu, lord of this star"
        if (t[i] == "lord" && i + 3 < t.size() && t[i + 1] == "of" &&
            (t[i + 2] == "the" || t[i + 2] == "this" || t[i + 2] == "its") &&
            (t[i + 3] == "star" || t[i + 3] == "nakshatra")) {
            if (const int b = lordNamed(i, i + 4)) found.emplace_back(-1, b);
        }
        // "its lord in the Vimsottari scheme is Ketu"
        if (t[i] == "vimsottari" && i + 2 < t.size() && t[i + 1] == "scheme" && t[i + 2] == "is") {
            if (const int b = lordNamed(i + 3, i + 3)) found.emplace_back(-1, b);
        }
        // "Ketu's star", "Ketu's own nakshatra" (the Moon's nakshatra is the birth star, not a lord)
        if (const int b = BodyOf(t[i]);
            b != 0 && b != chart::kBodyMoon && i + 2 < t.size() && t[i + 1] == "s") {
            const size_t k = t[i + 2] == "own" ? i + 3 : i + 2;
            if (k < t.size() && (t[k] == "star" || t[k] == "nakshatra")) found.emplace_back(-1, b);
        }
        // "Aswini is ruled by Ketu", "Aswini's lord is Ketu", "Ketu, lord of Aswini", "Aswini, whose lord
        // is Ketu"
        size_t length = 0;
        const int n = NakshatraAt(t, i, &length);
        if (n < 0) continue;
        const size_t after = i + length;
        size_t k = after;
        if (k < t.size() && t[k] == "is") ++k;
        if (k + 1 < t.size() && t[k] == "ruled" && t[k + 1] == "by") {
            if (const int b = lordNamed(k + 2, k + 2)) found.emplace_back(n, b);
        }
        if (after + 1 < t.size() && t[after] == "s" && t[after + 1] == "lord") {
            if (const int b = lordNamed(after + 2, after + 2)) found.emplace_back(n, b);
        }
        if (after + 2 < t.size() && t[after] == "whose" && t[after + 1] == "lord" && t[after + 2] == "is") {
            if (const int b = lordNamed(after + 3, after + 3)) found.emplace_back(n, b);
        }
        if (i >= 2 && t[i - 1] == "of" && t[i - 2] == "lord") {
            if (const int b = lordNamed(i - 2, after)) found.emplace_back(n, b);
        }
    }
    return found;
}

// Syllables a sentence gives for names: the capitalised words after "syllable(s)" (and "is", "the",
// ...), joined by commas, "and" or "or"; and in a sentence about names, those after "begin(s) with" or
// "start(s) with".
inline std::vector<std::string> SyllablesGiven(const std::string& sentence) {
    std::vector<std::string> words;  // the sentence's words as written, quotes and punctuation apart
    std::string word;
    auto flush = [&] {
        if (!word.empty()) words.push_back(word);
        word.clear();
    };
    for (const char ch : sentence) {
        if (std::isalnum(static_cast<unsigned char>(ch)) != 0) {
            word += ch;
        } else {
            flush();
            if (ch == ',' || ch == ';' || ch == ':' || ch == '.' || ch == '(' || ch == ')')
                words.emplace_back(1, ch);
        }
    }
    flush();
    auto lower = [](std::string w) { return ToLower(std::move(w)); };
    bool aboutNames = false;
    for (const auto& w : words) {
        const std::string l = lower(w);
        if (l == "name" || l == "names" || l == "named" || l == "naming") aboutNames = true;
    }
    std::vector<std::string> found;
    auto collect = [&](size_t i) {
        static const std::set<std::string> fillers = {
            "is",       "are", "the",  "of",   "its",       "this",   "for",     "sound",    "sounds",
            "syllable", "in",  "pada", "star", "syllables", "letter", "letters", "nakshatra"};
        // Fillers and names ("the syllables of Aswini are ...") stand between the word and the syllables.
        while (i < words.size() &&
               (fillers.count(lower(words[i])) != 0 ||
                (std::isupper(static_cast<unsigned char>(words[i][0])) && words[i].size() > 4)))
            ++i;
        static const std::set<std::string> names = {"sun",  "moon", "mars", "rahu",
                                                    "ketu", "leo",  "the",  "its"};
        while (i < words.size()) {
            const std::string& w = words[i];
            // Syllables are capitalised and at most four letters long; longer words are names.
            if (!std::isupper(static_cast<unsigned char>(w[0])) || w.size() > 4 || names.count(lower(w)) != 0)
                break;
            found.push_back(w);
            ++i;
            while (i < words.size() &&
                   (words[i] == "," || lower(words[i]) == "and" || lower(words[i]) == "or"))
                ++i;
        }
    };
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string l = lower(words[i]);
        if (l == "syllable" || l == "syllables") collect(i + 1);
        const bool opener = l == "begin" || l == "begins" || l == "beginning" || l == "start" ||
                            l == "starts" || l == "starting";
        if (aboutNames && opener && i + 1 < words.size() && lower(words[i + 1]) == "with") collect(i + 2);
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// Every yoni animal, gana, nadi, nakshatra lord and naming syllable a section names must be the one
// the tables give its nakshatra (and, in a pada file, its pada).
inline std::vector<Breach> CheckTableFacts(const GeneratedFile& file, const ParsedFile& parsed) {
    std::vector<Breach> breaches;
    for (const auto& s : parsed.sections) {
        const int n = SectionNakshatra(file, s.number);
        if (n < 0 || n > 26) continue;
        const chart::NakshatraRow& row = chart::kNakshatras[static_cast<size_t>(n)];
        const std::string animal = chart::kYoniAnimals[static_cast<size_t>(row.yoni)];
        bool yoniAnimalPhrase = false;
        bool namesOwnAnimal = false;
        for (const auto& sentence : Sentences(s.body)) {
            const auto t = Tokens(Normalise(sentence));
            for (size_t i = 0; i < t.size(); ++i) {
                if (AnimalOf(t[i]) == row.yoni) namesOwnAnimal = true;
                if (t[i] == "yoni" || t[i] == "yonis") {
                    if (i + 1 < t.size() && t[i + 1].compare(0, 6, "animal") == 0) yoniAnimalPhrase = true;
                    // Animals named within six words of "yoni" are what the sentence calls the yoni.
                    const size_t from = i >= 6 ? i - 6 : 0;
                    for (size_t k = from; k < t.size() && k <= i + 6; ++k) {
                        const int a = AnimalOf(t[k]);
                        if (a == -1 || a == row.yoni) continue;
                        breaches.push_back({s.number, "yoni '" + t[k] + "', the table gives " + animal +
                                                          ": " + Quote(sentence)});
                    }
                }
                if (t[i] == "gana" || t[i] == "ganas") {
                    const size_t from = i >= 4 ? i - 4 : 0;
                    for (size_t k = from; k < t.size() && k <= i + 4; ++k) {
                        const int g = GanaOf(t[k]);
                        if (g >= 0 && g != row.gana)
                            breaches.push_back(
                                {s.number, "gana '" + t[k] + "', the table gives " +
                                               chart::kGanaNames[static_cast<size_t>(row.gana)] + ": " +
                                               Quote(sentence)});
                    }
                }
                if (t[i] == "nadi" || t[i] == "nadis") {
                    const size_t from = i >= 4 ? i - 4 : 0;
                    for (size_t k = from; k < t.size() && k <= i + 4; ++k) {
                        const int d = NadiOf(t[k]);
                        if (d >= 0 && d != row.nadi)
                            breaches.push_back(
                                {s.number, "nadi '" + t[k] + "', the table gives " + NadiWords(row.nadi)[1] +
                                               " (" + chart::kNadiNames[static_cast<size_t>(row.nadi)] +
                                               "): " + Quote(sentence)});
                    }
                }
            }
            for (const auto& [named, body] : LordStatements(t)) {
                const int star = named < 0 ? n : named;
                if (body != NakshatraLord(star))
                    breaches.push_back(
                        {s.number, std::string("lord of ") +
                                       std::string(kNakshatras[static_cast<size_t>(star)]) + " given as " +
                                       chart::kBodies[static_cast<size_t>(body)].english +
                                       ", the table gives " +
                                       chart::kBodies[static_cast<size_t>(NakshatraLord(star))].english +
                                       ": " + Quote(sentence)});
            }
            for (const auto& syllable : SyllablesGiven(sentence)) {
                std::vector<std::string> allowed;
                if (file.kind == FileKind::Pada) {
                    allowed.push_back(chart::kPadaSyllables[static_cast<size_t>(s.number - 1)]);
                } else {
                    for (int p = 0; p < 4; ++p)
                        allowed.push_back(chart::kPadaSyllables[static_cast<size_t>(4 * n + p)]);
                }
                const bool ok = std::any_of(allowed.begin(), allowed.end(), [&](const std::string& a) {
                    return ToLower(a) == ToLower(syllable);
                });
                if (!ok) {
                    std::string list;
                    for (const auto& a : allowed) list += (list.empty() ? "" : ", ") + a;
                    breaches.push_back({s.number, "syllable '" + syllable + "', the table gives " + list +
                                                      ": " + Quote(sentence)});
                }
            }
        }
        if (yoniAnimalPhrase && !namesOwnAnimal)
            breaches.push_back({s.number, "speaks of the yoni animal without naming it (" + animal + ")"});
    }
    return breaches;
}

// ---- opening skeletons --------------------------------------------------------------------------

// Names an opening may swap while keeping its template: bodies, signs, nakshatras (with the usual other
// spellings), the nakshatra deities, yoni animals, ganas and nadis, number words and ordinals. Longer
// names come first.
inline const std::vector<std::vector<std::string>>& SwappableNames() {
    static const std::vector<std::vector<std::string>> names = [] {
        std::vector<std::string> flat = {
            "sun", "moon", "mars", "mercury", "jupiter", "venus", "saturn", "rahu", "ketu", "lagna",
            // the usual other spellings of the nakshatras
            "ashwini", "mrigashira", "ardra", "punarvasu", "pushya", "ashlesha", "magha", "vishakha",
            "jyeshtha", "moola", "shravana", "dhanishtha", "shatabhisha", "purvashadha", "uttarashadha",
            "swathi", "purva", "uttara", "phalguni", "ashadha", "bhadrapada",
            // the deities
            "ashwini kumaras", "aswini kumaras", "asvini kumaras", "kumaras", "yama", "agni", "brahma",
            "prajapati", "soma", "rudra", "aditi", "brihaspati", "sarpas", "nagas", "pitris", "pitrs",
            "bhaga", "aryaman", "aryama", "savitar", "savitri", "savita", "tvashtar", "tvashtri", "tvashta",
            "vishvakarma", "vishwakarma", "vayu", "indragni", "indra", "mitra", "nirriti", "apas",
            "vishvadevas", "vishwadevas", "visvedevas", "vishnu", "vasus", "varuna", "aja ekapada",
            "aja ekapad", "ahir budhnya", "ahirbudhnya", "pushan", "pusha",
            // numbers and ordinals in words
            "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven", "twelve",
            "first", "second", "third", "fourth", "fifth", "sixth", "seventh", "eighth", "ninth", "tenth",
            "eleventh", "twelfth"};
        // the yoni animals (and the usual other names), ganas and nadis
        for (const char* animal : chart::kYoniAnimals) flat.push_back(Normalise(animal));
        for (const char* gana : chart::kGanaNames) flat.push_back(Normalise(gana));
        for (const char* nadi : chart::kNadiNames) flat.push_back(Normalise(nadi));
        for (const char* other : {"deer", "rabbit", "snake", "goat", "ram", "mouse", "manusha", "kapha",
                                  "pitta", "adi", "madhya", "antya"})
            flat.push_back(other);
        for (const auto& sign : kSigns) flat.push_back(Normalise(sign));
        for (const auto& star : kNakshatras) flat.push_back(Normalise(star));
        std::vector<std::vector<std::string>> v;
        for (const auto& name : flat) v.push_back(Tokens(name));
        std::stable_sort(v.begin(), v.end(),
                         [](const auto& a, const auto& b) { return a.size() > b.size(); });
        return v;
    }();
    return names;
}

// How a section opens: its first sentence with every swappable name and every number replaced by "X"
// (a "the" in front of it dropped, runs of X made one), cut to its first eight words. The whole
// sentence would not do: a template's slots (degrees, significations, a deity's epithet) differ from
// section to section, so that whole first sentences of one template hardly ever coincide.
inline constexpr size_t kOpeningSkeletonWords = 8;

inline std::string OpeningSkeleton(const std::string& body, size_t words = kOpeningSkeletonWords) {
    const auto sentences = Sentences(body);
    if (sentences.empty()) return {};
    const auto t = Tokens(Normalise(sentences.front()));
    std::vector<std::string> out;
    for (size_t i = 0; i < t.size();) {
        size_t length = 0;
        if (std::any_of(t[i].begin(), t[i].end(),
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            length = 1;
        for (const auto& name : SwappableNames()) {
            if (length != 0) break;
            if (i + name.size() <= t.size() &&
                std::equal(name.begin(), name.end(), t.begin() + static_cast<long>(i)))
                length = name.size();
        }
        if (length == 0) {
            out.push_back(t[i]);
            ++i;
            continue;
        }
        if (!out.empty() && out.back() == "the") out.pop_back();
        if (out.empty() || out.back() != "X") out.push_back("X");
        i += length;
    }
    std::string skeleton;
    if (out.size() > words) out.resize(words);
    for (const auto& w : out) skeleton += (skeleton.empty() ? "" : " ") + w;
    return skeleton;
}

struct SkeletonShare {
    int sections = 0;
    int shared = 0;        // sections whose skeleton another section of the file has too
    int largestGroup = 0;  // sections of the commonest skeleton
    std::map<std::string, std::vector<int>> groups;  // skeletons shared by two or more sections
};

inline SkeletonShare MeasureSkeletons(const ParsedFile& parsed, size_t words = kOpeningSkeletonWords) {
    SkeletonShare share;
    std::map<std::string, std::vector<int>> all;
    for (const auto& s : parsed.sections) {
        all[OpeningSkeleton(s.body, words)].push_back(s.number);
        ++share.sections;
    }
    for (auto& [skeleton, numbers] : all) {
        if (numbers.size() < 2) continue;
        share.shared += static_cast<int>(numbers.size());
        share.largestGroup = std::max(share.largestGroup, static_cast<int>(numbers.size()));
        share.groups.emplace(skeleton, numbers);
    }
    return share;
}

// ---- sentences across the library ---------------------------------------------------------------

inline constexpr int kLongSentenceWords = 8;

struct SentencePlace {
    int file;  // index into the index's file names
    int section;
    bool operator<(const SentencePlace& o) const {
        return file != o.file ? file < o.file : section < o.section;
    }
    bool operator==(const SentencePlace& o) const { return file == o.file && section == o.section; }
};

// Every sentence of eight words or more in the library, by its normalised form, with the sections it
// occurs in (each section once).
struct SentenceIndex {
    std::vector<std::string> files;
    std::map<std::string, std::vector<SentencePlace>> places;
    int occurrences = 0;  // long sentences counted once per section they occur in

    void Add(const std::string& fileName, const ParsedFile& parsed) {
        const int f = static_cast<int>(files.size());
        files.push_back(fileName);
        for (const auto& s : parsed.sections) {
            std::set<std::string> seen;
            for (const auto& sentence : Sentences(s.body)) {
                const std::string key = Normalise(sentence);
                if (NormalisedWordCount(key) < kLongSentenceWords || !seen.insert(key).second) continue;
                places[key].push_back({f, s.number});
                ++occurrences;
            }
        }
    }

    // Sections of the file whose long sentences occur in another section too (anywhere in the library).
    std::vector<Breach> Repeats(const std::string& fileName, const ParsedFile& parsed,
                                const std::set<std::string>& allowed) const {
        std::vector<Breach> breaches;
        const auto f = static_cast<int>(std::find(files.begin(), files.end(), fileName) - files.begin());
        for (const auto& s : parsed.sections) {
            std::set<std::string> seen;
            for (const auto& sentence : Sentences(s.body)) {
                const std::string key = Normalise(sentence);
                if (NormalisedWordCount(key) < kLongSentenceWords || !seen.insert(key).second) continue;
                if (allowed.count(key) != 0) continue;
                const auto it = places.find(key);
                if (it == places.end() || it->second.size() < 2) continue;
                std::string also;
                int listed = 0;
                for (const auto& p : it->second) {
                    if (p.file == f && p.section == s.number) continue;
                    if (listed++ < 3)
                        also += (also.empty() ? "" : ", ") + files[static_cast<size_t>(p.file)] + " #" +
                                std::to_string(p.section);
                }
                if (listed > 3) also += " and " + std::to_string(listed - 3) + " more";
                breaches.push_back({s.number, Quote(sentence, 120) + " also in " + also});
            }
        }
        return breaches;
    }

    // Of the file's long sentences (once per section), how many occur in more than one section.
    std::pair<int, int> RepeatedShare(const std::string& fileName) const {
        const auto f = static_cast<int>(std::find(files.begin(), files.end(), fileName) - files.begin());
        int total = 0;
        int repeated = 0;
        for (const auto& [key, where] : places)
            for (const auto& p : where)
                if (p.file == f) {
                    ++total;
                    if (where.size() > 1) ++repeated;
                }
        return {repeated, total};
    }
};

}  // namespace qz::libtest
