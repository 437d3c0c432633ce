// The interface language of the desktop program: the choice kept in the settings (English, Russian or
// the system's), the system's language as Qt reads the locale variables, and the translators that
// make it so: the program's own (translations/qz_*.qm), Qt's for its dialogs, and the core's texts.
#pragma once

#include <QString>

namespace qz::app {

enum class LanguageChoice { System, English, Russian };

// The choice kept in the settings (System until one is made) and storing one.
LanguageChoice LanguageSetting();
void SetLanguageSetting(LanguageChoice choice);

// "ru" when the first English or Russian language of the system's user interface languages
// (QLocale::system().uiLanguages(): LANGUAGE, else LC_ALL, LC_MESSAGES or LANG) is Russian, else "en".
QString SystemLanguage();
// The language of a choice: "en" or "ru".
QString LanguageOf(LanguageChoice choice);

// The folder of the .qm files: $QZ_TRANSLATIONS, else translations beside the executable, else
// <prefix>/share/qz/translations beside an installed one, else the installed data folder.
QString TranslationsFolder();

// Puts the interface into language ("en" or "ru") at once: installs the translators (which sends every
// widget a LanguageChange event) and routes the core's texts through them. Returns false when the
// program's translation file was not found; the interface then stays English.
bool ApplyLanguage(const QString& language);
// The language applied last ("en" before any).
QString CurrentLanguage();

// The start-up: the language of the setting.
void ApplyLanguageSetting();

}  // namespace qz::app
