// The lookup in qzchart's compiled-in Russian table.
#include "cli/translations.h"

#include <cstdlib>

namespace qz::cli {

namespace {

// Picks the interface language from the environment and, for Russian, makes RussianText the
// translator through which the core's messages are looked up.
const char* Environment(const char* name) {
    return std::getenv(name);
}

}  // namespace

std::string RussianText(const char* context, const char* source, const char* disambiguation, int n) {
    // A negative n means no count and takes form 0.
    const int form = n >= 0 ? chart::RussianPluralForm(n) : 0;
    return chart::LookUp(kRussianEntries, kRussianEntryCount, form, context, source, disambiguation);
}

std::string_view UseEnvironmentLanguage() {
    const std::string_view language = chart::InterfaceLanguage(Environment);
    chart::SetTranslator(language == "ru" ? chart::Translator(RussianText) : chart::Translator());
    return language;
}

}  // namespace qz::cli
