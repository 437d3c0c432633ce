// qzchart in Russian and English: the compiled-in Russian table, --help and messages by the locale
// variables (which need not name a locale the machine has), and output for programs that is the same
// in every language.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../common/run_program.h"
#include "chart/fields.h"
#include "chart/translate.h"
#include "cli/translations.h"

namespace {

namespace fs = std::filesystem;

using qz::testing::Outcome;
using qz::testing::Scratch;
using qz::testing::Slurp;

// qzchart with only the given locale variables ("LANG=ru_RU.UTF-8", ...); the others are removed.
Outcome RunIn(const std::vector<std::string>& locale, const std::vector<std::string>& args) {
    // The removals come first and the case's own settings after them: -u NAME is an option of the
    // env utility, which reads its options before the NAME=value pairs. Without the removals the
    // language of the machine running the tests would leak into the results.
    std::vector<std::string> env = {"-u LANGUAGE", "-u LC_ALL", "-u LC_MESSAGES", "-u LANG"};
    env.insert(env.end(), locale.begin(), locale.end());
    return qz::testing::RunProgram(QZCHART_PATH, args, env);
}

// LANG is enough here, because RunIn has removed the three variables that would take precedence
// over it.
const std::vector<std::string> kRussian = {"LANG=ru_RU.UTF-8"};
const std::vector<std::string> kEnglish = {"LANG=C.UTF-8"};

// A set drops order and repetition, so two helps compare equal when they name the same options,
// however their lines are wrapped. The pattern stops at the first character that is no lower-case
// letter or hyphen: --output=r.txt would give --output.
std::set<std::string> Options(const std::string& help) {
    std::set<std::string> options;
    const std::regex option("--[a-z][a-z-]*");
    // A default-made sregex_iterator is the end mark. The iterator reads help in place, so help
    // must stay alive and unchanged through the loop.
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it)
        options.insert(it->str());
    return options;
}

TEST(CliLanguage, RussianTableWithItsPluralForms) {
    using qz::cli::RussianText;
    EXPECT_EQ(RussianText("qzchart", "out of memory", nullptr, -1), "не хватает памяти");
    // A text the table lacks stays as written.
    EXPECT_EQ(RussianText("qzchart", "no such text", nullptr, -1), "no such text");
    // The context is part of the lookup: under an unknown one the text comes back as written.
    EXPECT_EQ(RussianText("no such context", "cannot write the output", nullptr, -1),
              "cannot write the output");

    // Installs the table for the messages of the chart library, which stay Russian until the
    // translator is set again.
    qz::chart::SetTranslator(RussianText);
    struct Case {
        double most;
        const char* want;
    };
    // "не более" takes the genitive: 1 and 21 the singular, the rest the plural.
    const Case cases[] = {
        {1, "не более 1 символа (введено 7)"},    {2, "не более 2 символов (введено 7)"},
        {5, "не более 5 символов (введено 7)"},   {21, "не более 21 символа (введено 7)"},
        {30, "не более 30 символов (введено 7)"}, {111, "не более 111 символов (введено 7)"}};
    for (const Case& c : cases) {
        // The message carries two numbers, the limit and the entered length 7, and the noun agrees
        // with the limit. 111 is the case to watch: it ends in 1 like 21, but also in 11, so it
        // takes the plural.
        const qz::chart::ValueRule rule{qz::chart::ValueRule::Kind::Text, "", 0, c.most};
        EXPECT_EQ(rule.TooLong(7), c.want) << c.most;
    }
    // The month appears in two grammatical forms, апреля in the date and апрель after "в месяце",
    // so one translated name per month would not do.
    EXPECT_EQ(qz::chart::MissingDate(2023, 4, 31, 0), "31 апреля не существует: в месяце апрель 30 дней");
    // The year is named where it is the reason: 1900 divides by 100 but not by 400, so its
    // February has 28 days.
    EXPECT_EQ(qz::chart::MissingDate(1900, 2, 29, 0),
              "29 февраля 1900 не существует: 1900 — не високосный год");
    EXPECT_EQ(qz::chart::kMonthRule.Outside("13"), "месяц: 13 вне диапазона 1..12");
    // An empty translator brings back the English. It must be reset before the test ends, or later
    // tests in this process would get Russian messages; the check that follows shows that the
    // reset works.
    qz::chart::SetTranslator({});
    EXPECT_EQ(qz::chart::MissingDate(2023, 4, 31, 0), "31 April does not exist: April has 30 days");
}

TEST(CliLanguage, HelpInTheLanguageOfTheLocale) {
    const Outcome en = RunIn(kEnglish, {"--help"});
    const Outcome ru = RunIn(kRussian, {"--help"});
    ASSERT_EQ(en.status, 0);
    ASSERT_EQ(ru.status, 0);
    EXPECT_EQ(en.out.rfind("Usage:\n", 0), 0u) << en.out;
    EXPECT_EQ(ru.out.rfind("Использование:\n", 0), 0u) << ru.out;
    EXPECT_NE(ru.out.find("  --date YYYY-MM-DD    дата рождения, год 1..9999, месяц 1..12, день 1..31\n"),
              std::string::npos)
        << ru.out;
    EXPECT_NE(ru.out.find("Код возврата: 0 успех"), std::string::npos);
    // The same commands and options, only the words around them translated.
    EXPECT_EQ(Options(ru.out), Options(en.out));
    // Keeps the comparison of the two sets from passing because the pattern found nothing in
    // either help.
    EXPECT_GT(Options(en.out).size(), 40u);
    // No line of the Russian help is wider than the English help's widest.
    std::size_t widest = 0;
    for (std::istringstream lines(en.out); !lines.eof();) {
        std::string line;
        std::getline(lines, line);
        widest = std::max(widest, line.size());
    }
    for (std::istringstream lines(ru.out); !lines.eof();) {
        std::string line;
        std::getline(lines, line);
        std::size_t columns = 0;
        // Counts characters, not bytes, since Cyrillic letters take two bytes in UTF-8. A
        // continuation byte has the top bits 10 and is skipped: for д, bytes D0 B4, D0 & C0 is C0
        // and counts, B4 & C0 is 80 and does not.
        for (const char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        EXPECT_LE(columns, widest) << line;
    }

    // The variables as Qt reads them: LANGUAGE first, then LC_ALL, LC_MESSAGES, LANG.
    struct Case {
        std::vector<std::string> locale;
        bool russian;
    };
    // LANGUAGE is a list whose first entry decides here: en:ru stays English although LANG is
    // Russian. It also wins over LC_ALL=C. A name without an encoding, ru_RU, is enough, and a
    // language without a table, or no variable at all, gives English.
    const Case cases[] = {
        {{"LC_ALL=ru_RU.UTF-8", "LANG=en_US.UTF-8"}, true},
        {{"LC_MESSAGES=ru_RU", "LANG=C"}, true},
        {{"LANGUAGE=ru", "LC_ALL=C"}, true},
        {{"LANGUAGE=en:ru", "LANG=ru_RU.UTF-8"}, false},
        {{"LANG=uk_UA.UTF-8"}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        const Outcome o = RunIn(c.locale, {"--help"});
        EXPECT_EQ(o.out, c.russian ? ru.out : en.out) << testing::PrintToString(c.locale);
    }
}

TEST(CliLanguage, MessagesInTheLanguageOfTheLocale) {
    struct Case {
        std::vector<std::string> args;
        int status;
        // The whole of the English standard error, or null where only the Russian is checked.
        const char* en;
        const char* ru;
    };
    const Case cases[] = {
        {{"json", "--new", "--date", "2020-13-01"},
         2,
         "qzchart: --date: month 13 is outside 1..12 (see qzchart --help)\n",
         "qzchart: --date: месяц: 13 вне диапазона 1..12 (см. qzchart --help)\n"},
        {{"json", "--new", "--date", "2023-04-31"},
         2,
         "qzchart: --date: 31 April does not exist: April has 30 days (see qzchart --help)\n",
         "qzchart: --date: 31 апреля не существует: в месяце апрель 30 дней (см. qzchart --help)\n"},
        {{"json", "--new", "--name", std::string(31, 'a')},
         2,
         "qzchart: --name: at most 30 characters (got 31) (see qzchart --help)\n",
         "qzchart: --name: не более 30 символов (введено 31) (см. qzchart --help)\n"},
        {{"frobnicate"},
         2,
         "qzchart: unknown command 'frobnicate' (see qzchart --help)\n",
         "qzchart: неизвестная команда «frobnicate» (см. qzchart --help)\n"},
        {{"report", "nosuch", "--new"},
         2,
         nullptr,
         "qzchart: report: неизвестный вид KIND «nosuch» (допустимы: basic, dasa"},
        {{"json", (Scratch() / "missing.ast").string()}, 1, nullptr, "qzchart: не удаётся прочитать «"},
        {{"batch", "--threads", "0"},
         2,
         "qzchart: batch: --threads: expected a whole number 1..1024 (got '0') (see qzchart --help)\n",
         "qzchart: batch: --threads: ожидается целое число 1..1024 (введено «0») (см. qzchart --help)\n"},
    };
    for (const Case& c : cases) {
        const Outcome en = RunIn(kEnglish, c.args);
        const Outcome ru = RunIn(kRussian, c.args);
        EXPECT_EQ(en.status, c.status) << c.args[0];
        EXPECT_EQ(ru.status, c.status) << c.args[0];
        if (c.en) {
            EXPECT_EQ(en.err, c.en);
        }
        // rfind with position 0 can match only at the start, so this is a prefix test. It leaves
        // open what varies or is long, such as the path of the missing file and the rest of the
        // list of kinds.
        EXPECT_EQ(ru.err.rfind(c.ru, 0), 0u) << ru.err;
    }
}

TEST(CliLanguage, OutputForProgramsIsTheSameInEveryLanguage) {
    const std::vector<std::string> chart = {"--new",  "--name", "Анна",   "--date", "1990-07-04",
                                            "--time", "12:00",  "--city", "London"};
    std::vector<std::string> json = {"json"};
    json.insert(json.end(), chart.begin(), chart.end());
    const Outcome en = RunIn(kEnglish, json);
    const Outcome ru = RunIn(kRussian, json);
    ASSERT_EQ(en.status, 0) << en.err;
    EXPECT_EQ(ru.status, 0);
    // Two equal but nearly empty outputs would pass the comparison below; the size rules that out.
    EXPECT_GT(en.out.size(), 1000u);
    EXPECT_EQ(ru.out, en.out);

    const Outcome placesEn = RunIn(kEnglish, {"places", "Москва", "--json"});
    const Outcome placesRu = RunIn(kRussian, {"places", "Москва", "--json"});
    EXPECT_EQ(placesEn.status, 0);
    EXPECT_NE(placesEn.out.find("\"tz\": \"Europe/Moscow\""), std::string::npos);
    EXPECT_EQ(placesRu.out, placesEn.out);

    // A batch's rows, a failed one's message among them, are output too; the summary on standard error
    // is in the user's language.
    const fs::path rows = Scratch() / "rows.csv";
    // The first row is good and the second has month 13, which gives the count 1 of 2 in the
    // summary. The unnamed stream closes at the end of the statement, so the rows are on disk
    // before qzchart reads them.
    std::ofstream(rows) << "date,time,lat,lon\n1990-07-04,12:00,51n30,0w07\n2020-13-01,12:00,51n30,0w07\n";
    const Outcome batchEn = RunIn(kEnglish, {"batch", rows.string(), "--format", "jsonl"});
    const Outcome batchRu = RunIn(kRussian, {"batch", rows.string(), "--format", "jsonl"});
    EXPECT_EQ(batchEn.status, 1);
    EXPECT_EQ(batchRu.status, 1);
    EXPECT_NE(batchEn.out.find("month 13 is outside 1..12"), std::string::npos) << batchEn.out;
    EXPECT_EQ(batchRu.out, batchEn.out);
    EXPECT_NE(batchEn.err.find("qzchart: batch: 1 of 2 rows failed\n"), std::string::npos) << batchEn.err;
    EXPECT_NE(batchRu.err.find("qzchart: batch: ошибки в 1 из 2 строк\n"), std::string::npos) << batchRu.err;

    // A report written with -o: the report window's bytes, whatever the language.
    for (const char* kind : {"basic", "dasa", "transit", "account-html"}) {
        std::vector<std::string> args = {"report", kind};
        args.insert(args.end(), chart.begin(), chart.end());
        // Both files are written anew for each kind. The size check further down keeps two empty
        // reports from passing as equal.
        const fs::path a = Scratch() / "en.txt", b = Scratch() / "ru.txt";
        std::vector<std::string> toA = args, toB = args;
        toA.insert(toA.end(), {"-o", a.string()});
        toB.insert(toB.end(), {"-o", b.string()});
        ASSERT_EQ(RunIn(kEnglish, toA).status, 0) << kind;
        ASSERT_EQ(RunIn(kRussian, toB).status, 0) << kind;
        EXPECT_GT(Slurp(a).size(), 200u) << kind;
        EXPECT_EQ(Slurp(b), Slurp(a)) << kind;
    }
}

}  // namespace
