// The core's translation layer: %-arguments, the installed translator, English plural forms, the
// Russian plural rule and the interface language the locale variables name.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "chart/fields.h"
#include "chart/translate.h"

namespace {

using qz::chart::Args;

TEST(Translate, ArgsReplaceInOnePass) {
    struct Case {
        const char* pattern;
        std::initializer_list<std::string_view> args;
        const char* want;
    };
    const Case cases[] = {
        {"%1 is outside %2", {"13", "1..12"}, "13 is outside 1..12"},
        {"%2, then %1", {"a", "b"}, "b, then a"},
        // An argument's own markers stay as they are.
        {"%1 and %2", {"%2", "x"}, "%2 and x"},
        // A marker without an argument, a lone percent and %n are kept.
        {"%1 of %3, 5% %n", {"a", "b"}, "a of %3, 5% %n"},
        {"%9", {"1", "2", "3", "4", "5", "6", "7", "8", "nine"}, "nine"},
    };
    for (const Case& c : cases) EXPECT_EQ(Args(c.pattern, c.args), c.want) << c.pattern;
}

TEST(Translate, RussianPluralFormsInQtOrder) {
    // 0: один день, 1: два дня, 2: пять дней.
    const std::map<long long, int> cases = {{0, 2},   {1, 0},   {2, 1},   {4, 1},    {5, 2},   {11, 2},
                                            {12, 2},  {14, 2},  {21, 0},  {22, 1},   {25, 2},  {101, 0},
                                            {111, 2}, {112, 2}, {122, 1}, {1000, 2}, {1001, 0}};
    for (const auto& [n, form] : cases) EXPECT_EQ(qz::chart::RussianPluralForm(n), form) << n;
}

// The languages Qt 6.4 reads from these variables (QLocale::system().uiLanguages()), of which the
// first English or Russian one decides; the locales need not exist on the machine.
std::map<std::string, std::string> gEnvironment;
const char* FakeEnv(const char* name) {
    const auto it = gEnvironment.find(name);
    return it == gEnvironment.end() ? nullptr : it->second.c_str();
}

TEST(Translate, InterfaceLanguageFromTheLocaleVariables) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* want;
    };
    const Case cases[] = {
        {{}, "en"},
        {{{"LANG", "ru_RU.UTF-8"}}, "ru"},
        {{{"LANG", "ru"}}, "ru"},
        {{{"LANG", "ru_RU@euro"}}, "ru"},
        {{{"LANG", "en_US.UTF-8"}}, "en"},
        {{{"LANG", "uk_UA.UTF-8"}}, "en"},
        {{{"LANG", "russian"}}, "en"},  // Qt reads no language there
        {{{"LANG", "C"}}, "en"},
        {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "ru_RU.KOI8-R"}}, "ru"},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ru_RU.UTF-8"}}, "ru"},
        {{{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}}, "en"},
        {{{"LC_ALL", "en_US.UTF-8"}, {"LC_MESSAGES", "ru_RU.UTF-8"}}, "en"},
        {{{"LC_ALL", "C"}, {"LANG", "ru_RU.UTF-8"}}, "en"},
        // LANGUAGE comes first, even before LC_ALL=C; its first English or Russian entry decides.
        {{{"LANGUAGE", "ru"}, {"LANG", "en_US.UTF-8"}}, "ru"},
        {{{"LANGUAGE", "ru"}, {"LC_ALL", "C"}}, "ru"},
        {{{"LANGUAGE", "fr:ru"}, {"LANG", "en_US.UTF-8"}}, "ru"},
        {{{"LANGUAGE", "en:ru"}, {"LANG", "ru_RU.UTF-8"}}, "en"},
        {{{"LANGUAGE", "ru_UA:en"}, {"LANG", "C"}}, "ru"},
        {{{"LANGUAGE", "de"}, {"LANG", "ru_RU.UTF-8"}}, "en"},
        {{{"LANGUAGE", ""}, {"LANG", "ru_RU.UTF-8"}}, "ru"},
    };
    for (const Case& c : cases) {
        gEnvironment = c.env;
        std::string shown;
        for (const auto& [k, v] : c.env) shown += k + "=" + v + " ";
        EXPECT_EQ(qz::chart::InterfaceLanguage(FakeEnv), c.want) << shown;
    }
}

TEST(Translate, CoreMessagesTakeTheInstalledTranslator) {
    // Without a translator the texts are English, with their English plural forms.
    EXPECT_EQ(qz::chart::kNameRule.TooLong(31), "at most 30 characters (got 31)");
    const qz::chart::ValueRule one{qz::chart::ValueRule::Kind::Text, "", 0, 1};
    EXPECT_EQ(one.TooLong(2), "at most 1 character (got 2)");

    // A translator sees the context, the source and the count, and its text is what the user reads.
    qz::chart::SetTranslator([](const char* context, const char* source, const char*, int n) {
        return std::string("<") + context + "|" + source + "|" + std::to_string(n) + ">";
    });
    // The arguments go into the translated text: the label translated too, the count for %n.
    EXPECT_EQ(qz::chart::kMonthRule.Outside("13"), "<Fields|<Fields|month|-1> 13 is outside 1..12|-1>");
    EXPECT_EQ(qz::chart::kNameRule.TooLong(31), "<Fields|at most 30 character(s) (got 31)|30>");
    qz::chart::FieldValues values;
    try {
        qz::chart::ParseField(*qz::chart::FindField("date"), std::string_view("x"), values);
        ADD_FAILURE() << "the date x was taken";
    } catch (const qz::chart::FieldError& e) {
        EXPECT_STREQ(e.what(), "<Fields|expected YYYY-MM-DD (got 'x')|-1>");
    }
    qz::chart::SetTranslator({});
    EXPECT_EQ(qz::chart::kMonthRule.Outside("13"), "month 13 is outside 1..12");
}

}  // namespace
