// The programs' own texts in the user's language without Qt: the markers lupdate reads (QZ_TR,
// QZ_TR_N, QZ_TR_NOOP), the lookup through the translator a program installs, %1 arguments, and the
// interface language that the environment names.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace qz::chart {

// Looks a text up: context and source as marked, disambiguation or nullptr, n the count of a plural
// text (-1 for none). Returns the translation, or the source when there is none.
using Translator =
    std::function<std::string(const char* context, const char* source, const char* disambiguation, int n)>;

// Installs the translator of the process (the desktop program's goes through Qt, qzchart's through its
// compiled-in table); an empty function brings back the default, English (EnglishText).
void SetTranslator(Translator translator);

// English for the texts made while it lives (the messages of machine-readable output, which must not
// change with the user's language); the installed translator again after it.
class EnglishTexts {
  public:
    EnglishTexts();
    ~EnglishTexts();
    EnglishTexts(const EnglishTexts&) = delete;
    EnglishTexts& operator=(const EnglishTexts&) = delete;

  private:
    Translator saved_;
};

// A message of a translation table made from a .ts file by qz_ts_table at build time.
struct TranslationEntry {
    const char* context;
    const char* source;
    const char* disambiguation;  // "" for none
    const char* forms[3];        // the translation; for a plural text its forms in Qt's order
};

// The text of a message in a table sorted by context, source and disambiguation (as qz_ts_table
// writes them): its plural form `form` (0 for a text without plurals); the source when the table
// lacks it.
std::string LookUp(const TranslationEntry* table, std::size_t count, int form, const char* context,
                   const char* source, const char* disambiguation);

// English: the source texts, with the plural forms of translations/qz_en.ts compiled in.
std::string EnglishText(const char* context, const char* source, const char* disambiguation, int n);

// The text in the interface's language, "%n" replaced by n for a plural text.
std::string Translate(const char* context, const char* source, const char* disambiguation = nullptr,
                      int n = -1);

// "%1".."%9" replaced by the arguments in one pass, as QString::arg with several arguments does: a
// marker inside an argument stays as it is, and a marker without an argument is kept.
std::string Args(std::string_view pattern, std::initializer_list<std::string_view> args);

// The interface language that LANGUAGE, LC_ALL, LC_MESSAGES and LANG name, read as Qt reads them: the
// languages of LANGUAGE in order, otherwise the first of the other three that is set; the first of
// them that is English or Russian decides ("en" or "ru"), and none of them gives "en". The locale need
// not exist on the machine. getenv is the environment's lookup.
std::string_view InterfaceLanguage(const char* (*getenv)(const char*));

// The plural form of n in Russian, in the order of Qt's numerus forms: 0 for 1, 21, 101 ("1 день"), 1
// for 2..4, 22..24 ("2 дня"), 2 for the rest ("5 дней", "11 дней").
int RussianPluralForm(long long n);

}  // namespace qz::chart

// A text of the interface. lupdate reads these as QT_TRANSLATE_NOOP (QZ_TR, QZ_TR_NOOP) and as
// QCoreApplication::translate (QZ_TR_N, whose third argument is the disambiguation or nullptr).
#define QZ_TR(context, source) ::qz::chart::Translate(context, source)
#define QZ_TR_N(context, source, disambiguation, n) ::qz::chart::Translate(context, source, disambiguation, n)
// Marks a text of a table that is translated where it is shown, with its context.
#define QZ_TR_NOOP(context, source) source
