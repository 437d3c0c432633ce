// qzchart's Russian, read without Qt: the messages of translations/qz_ru.ts turned into a sorted table
// at build time by qz_ts_table, from the same file the desktop program reads through Qt as a .qm file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "chart/translate.h"

namespace qz::cli {

extern const chart::TranslationEntry kRussianEntries[];
extern const std::size_t kRussianEntryCount;

// The Russian text of a message, n the count of a plural text (-1 for none); the source when the
// table lacks it.
std::string RussianText(const char* context, const char* source, const char* disambiguation, int n);

// Installs the Russian table as the translator of the core's texts when the environment names Russian
// (chart::InterfaceLanguage), English otherwise; returns that language, "ru" or "en".
std::string_view UseEnvironmentLanguage();

}  // namespace qz::cli
