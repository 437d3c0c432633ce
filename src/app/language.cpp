// The interface language: the setting, the system's language, the translators.
#include "app/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>
#include <memory>

#include "chart/translate.h"

namespace qz::app {

namespace {

constexpr const char* kLanguageKey = "Interface/language";

// Owns the translators, because QCoreApplication only keeps pointers to them; each must stay alive
// while it is installed. The language is the one in effect, which can differ from the one asked
// for.
struct Installed {
    std::unique_ptr<QTranslator> program;
    std::unique_ptr<QTranslator> qt;
    QString language = QStringLiteral("en");
};

// Created on first use and shared by ApplyLanguage, which changes it, and CurrentLanguage, which
// reads it.
Installed& State() {
    static Installed installed;
    return installed;
}

// On failure nothing is installed and null is returned. On success the caller must keep the
// result, since destroying a QTranslator also uninstalls it.
std::unique_ptr<QTranslator> Load(const QString& name, const QString& folder) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(name, folder)) return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

}  // namespace

// A missing or unknown value counts as System, so a damaged setting does no harm.
LanguageChoice LanguageSetting() {
    const QString value = QSettings().value(QLatin1String(kLanguageKey)).toString();
    if (value == QLatin1String("en")) return LanguageChoice::English;
    if (value == QLatin1String("ru")) return LanguageChoice::Russian;
    return LanguageChoice::System;
}

// Only stores the choice; the interface changes when ApplyLanguage runs. sync() writes it out at
// once instead of at some later moment.
void SetLanguageSetting(LanguageChoice choice) {
    const char* value = choice == LanguageChoice::English   ? "en"
                        : choice == LanguageChoice::Russian ? "ru"
                                                            : "system";
    QSettings settings;
    settings.setValue(QLatin1String(kLanguageKey), QLatin1String(value));
    settings.sync();
}

QString SystemLanguage() {
    // The list is in order of preference and other languages are passed over: German, Russian,
    // English gives "ru".
    for (const QString& name : QLocale::system().uiLanguages()) {
        // Cuts the region and script off either spelling: "ru-RU" and "ru_RU" both become "ru".
        const QString language = name.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
        if (language == QLatin1String("ru")) return QStringLiteral("ru");
        if (language == QLatin1String("en")) return QStringLiteral("en");
    }
    return QStringLiteral("en");
}

QString LanguageOf(LanguageChoice choice) {
    switch (choice) {
        case LanguageChoice::English:
            return QStringLiteral("en");
        case LanguageChoice::Russian:
            return QStringLiteral("ru");
        case LanguageChoice::System:
            break;
    }
    return SystemLanguage();
}

QString TranslationsFolder() {
    const QString given = qEnvironmentVariable("QZ_TRANSLATIONS");
    if (!given.isEmpty()) return given;
    const QString exe = QCoreApplication::applicationDirPath();
    // The first folder that exists wins, whether or not it holds the wanted file. canonicalPath()
    // then resolves the ".." of the second candidate.
    for (const QString& folder :
         {exe + QStringLiteral("/translations"), exe + QStringLiteral("/../share/qz/translations")}) {
        if (QFileInfo(folder).isDir()) return QDir(folder).canonicalPath();
    }
    // Fixed when the program is built and returned without checking that it exists; if it does
    // not, loading fails and ApplyLanguage returns false.
    return QStringLiteral(QZ_INSTALLED_TRANSLATIONS);
}

bool ApplyLanguage(const QString& language) {
    Installed& s = State();
    // Removing a translator sends the LanguageChange events as well; the new ones follow at once.
    for (std::unique_ptr<QTranslator>* t : {&s.program, &s.qt}) {
        // Uninstalled before it is destroyed, and both old translators go before new ones load, so
        // no text of the former language remains in the lookup.
        if (*t) QCoreApplication::removeTranslator(t->get());
        t->reset();
    }
    // Anything but "ru" is treated as English.
    const QString wanted = language == QLatin1String("ru") ? QStringLiteral("ru") : QStringLiteral("en");
    // English has a file too: the plural forms of its texts.
    s.program = Load(QStringLiteral("qz_") + wanted, TranslationsFolder());
    // Qt's own dialog texts are English in the source, so only Russian needs a file. Its absence
    // does not affect the result.
    if (wanted == QLatin1String("ru")) {
        s.qt = Load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
    const bool found = s.program != nullptr;
    // Records what was achieved: asking for "ru" without its program file leaves "en" here and
    // returns false.
    s.language = found ? wanted : QStringLiteral("en");
    // The function looks each text up when it is called, so it follows whichever translators are
    // installed then; n selects the plural form.
    chart::SetTranslator([](const char* context, const char* source, const char* disambiguation, int n) {
        return QCoreApplication::translate(context, source, disambiguation, n).toStdString();
    });
    return found;
}

QString CurrentLanguage() {
    return State().language;
}

// Resolves the choice anew, so System follows the locale found at this start.
void ApplyLanguageSetting() {
    ApplyLanguage(LanguageOf(LanguageSetting()));
}

}  // namespace qz::app
