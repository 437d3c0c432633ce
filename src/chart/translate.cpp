// The installed translator, argument markers and the environment's interface language.
#include "chart/translate.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace qz::chart {

namespace {

// Turns a marked source text into the user's language. Translate asks the one translator held
// here, or the sorted English table when it is empty, and only then puts the count in place of %n.
// EnglishTexts swaps that shared translator out for its lifetime. Being a function-local static,
// it is built at first use, so static initialisers elsewhere may already call it. Args and
// InterfaceLanguage share none of this state.
Translator& Installed() {
    static Translator translator;
    return translator;
}

void ReplaceCount(std::string& text, int n) {
    const std::string count = std::to_string(n);
    // The search resumes behind the digits just inserted, so each marker is replaced once.
    for (std::size_t at = text.find("%n"); at != std::string::npos; at = text.find("%n", at + count.size())) {
        text.replace(at, 2, count);
    }
}

// The language of one locale name as Qt splits it ("ru_RU.UTF-8", "ru-UA", "en@latin"): two or three
// lower-case letters before the territory, codeset or modifier; anything else ("C", "russian") none.
std::string_view LanguageOf(std::string_view name) {
    std::size_t end = 0;
    while (end < name.size() && name[end] >= 'a' && name[end] <= 'z') ++end;
    if (end < 2 || end > 3) return {};
    // Catches a short prefix that runs on into something else: "enUS" stops at 2 letters, but 'U'
    // is no separator.
    if (end < name.size() && name[end] != '_' && name[end] != '-' && name[end] != '.' && name[end] != '@') {
        return {};
    }
    return name.substr(0, end);
}

// Unset and empty variables look alike to the caller. The view borrows the environment's own
// string.
std::string_view Set(const char* (*getenv)(const char*), const char* name) {
    const char* value = getenv(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

auto Key(const TranslationEntry& e) {
    return std::make_tuple(std::string_view(e.context), std::string_view(e.source),
                           std::string_view(e.disambiguation));
}

}  // namespace

// Made from translations/qz_en.ts at build time.
extern const TranslationEntry kEnglishEntries[];
extern const std::size_t kEnglishEntryCount;

void SetTranslator(Translator translator) {
    Installed() = std::move(translator);
}

EnglishTexts::EnglishTexts() : saved_(std::move(Installed())) {
    // A moved-from std::function has an unspecified state, so it is emptied explicitly to make
    // Translate fall back to English.
    Installed() = nullptr;
}

EnglishTexts::~EnglishTexts() {
    Installed() = std::move(saved_);
}

std::string LookUp(const TranslationEntry* table, std::size_t count, int form, const char* context,
                   const char* source, const char* disambiguation) {
    const TranslationEntry* end = table + count;
    const auto key = std::make_tuple(std::string_view(context), std::string_view(source),
                                     std::string_view(disambiguation ? disambiguation : ""));
    const TranslationEntry* found = std::lower_bound(
        table, end, key, [](const TranslationEntry& e, const auto& k) { return Key(e) < k; });
    // The lower bound is merely the first entry not below the key, so it may be the end or another
    // message.
    if (found == end || Key(*found) != key) return source;
    return found->forms[form];
}

std::string EnglishText(const char* context, const char* source, const char* disambiguation, int n) {
    // Form 0 serves 1 and texts without a count (-1); 0, 2 and 21 take form 1.
    const int form = n == 1 || n < 0 ? 0 : 1;
    return LookUp(kEnglishEntries, kEnglishEntryCount, form, context, source, disambiguation);
}

std::string Translate(const char* context, const char* source, const char* disambiguation, int n) {
    std::string text = Installed() ? Installed()(context, source, disambiguation, n)
                                   : EnglishText(context, source, disambiguation, n);
    if (n >= 0) ReplaceCount(text, n);
    return text;
}

std::string Args(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // Only one digit is read, so "%10" is argument 1 followed by "0".
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const std::size_t k = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (k < args.size()) {
                out += *(args.begin() + k);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

std::string_view InterfaceLanguage(const char* (*getenv)(const char*)) {
    const auto decide = [](std::string_view name) -> std::string_view {
        const std::string_view language = LanguageOf(name);
        // Returning literals keeps the result valid after the environment changes.
        if (language == "ru") return "ru";
        if (language == "en") return "en";
        return {};
    };
    const std::string_view languages = Set(getenv, "LANGUAGE");
    if (!languages.empty()) {
        std::size_t start = 0;
        while (start <= languages.size()) {
            const std::size_t colon = std::min(languages.find(':', start), languages.size());
            if (const std::string_view l = decide(languages.substr(start, colon - start)); !l.empty())
                return l;
            // Without a further colon this steps past the end and stops the loop.
            start = colon + 1;
        }
        // A non-empty LANGUAGE settles the matter: "de" gives English even when LANG is ru_RU.
        return "en";
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string_view value = Set(getenv, name);
        if (value.empty()) continue;
        const std::string_view l = decide(value);
        return l.empty() ? "en" : l;
    }
    return "en";
}

int RussianPluralForm(long long n) {
    if (n < 0) n = -n;
    const long long ones = n % 10, tens = n % 100;
    // The last two digits exclude the teens: 21 gives 0, but 11 and 111 fall through to 2.
    if (ones == 1 && tens != 11) return 0;
    if (ones >= 2 && ones <= 4 && (tens < 12 || tens > 14)) return 1;
    return 2;
}

}  // namespace qz::chart
