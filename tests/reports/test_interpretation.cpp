// The library reader: the section format, the reflow of paragraphs, every markup mode and the error
// lines.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fake_library.h"
#include "reports/interpretation.h"

namespace {

using qz::reports::testing::FakeLibrary;
using namespace qz::reports;

class Interpretation : public ::testing::Test {
  protected:
    // The sample covers the forms a header may take: a padded number, a short one, and "#013Title"
    // with no blank before the title. Its first line stands before any section and belongs to
    // none. Section 3 ends with an empty line and section 4 doesn't, which is the one difference
    // between their bodies.
    void SetUp() override {
        Write("sample.txt",
              "Sample library\n\n"
              "#  3 Sun in Aries\nFirst line\nsecond line\n\nNext paragraph\n\n"
              "#  4 No trailing blank\nFirst line\nsecond line\n\nNext paragraph\n"
              "#12 Title\nBody twelve.\n"
              "#013Title\nBody thirteen.\n"
              "# 20 Three breaks\nOne\n\n\nTwo\n\n"
              "# 21   Spaced   title   \nA    B\n");
    }
    void Write(const std::string& name, const std::string& text) { library_.Write(name, text); }
    FakeLibrary library_{"qz-int"};
};

TEST_F(Interpretation, ParagraphsAndTitles) {
    // Single line breaks become blanks and an empty line becomes a paragraph break. The empty line
    // before the next header belongs to the section, so the text ends with a break.
    EXPECT_EQ(ReadInterpretation("INT\\sample.txt", 3, PlainUpper),
              "SUN IN ARIES\r\n\r\nFirst line second line\r\n\r\nNext paragraph\r\n\r\n");
    // In HTML each paragraph break is followed by a tag, so the closing empty line leaves a bare
    // "<p>" at the end. The first paragraph keeps a blank after its tag, the later ones don't.
    EXPECT_EQ(ReadInterpretation("INT\\sample.txt", 3, HtmlH3),
              "<h3>Sun in Aries</h3>\r\n\r\n<p> First line second line\r\n\r\n<p>Next paragraph\r\n\r\n<p>");
    EXPECT_EQ(ReadInterpretation("INT\\sample.txt", 4, Plain),
              "No trailing blank\r\n\r\nFirst line second line\r\n\r\nNext paragraph");
    EXPECT_EQ(ReadInterpretation("INT\\sample.txt", 12, Plain), "Title\r\n\r\nBody twelve.");
    EXPECT_EQ(ReadInterpretation("INT\\sample.txt", 13, Plain), "Title\r\n\r\nBody thirteen.");
    // Two empty lines in a row give one paragraph break, not two.
    EXPECT_EQ(ReadInterpretation("INT\\sample.txt", 20, Plain), "Three breaks\r\n\r\nOne\r\n\r\nTwo\r\n\r\n");
    // Pairs of spaces become one in a single pass (three become two); the title is trimmed.
    EXPECT_EQ(ReadInterpretation("INT\\sample.txt", 21, Plain), "Spaced  title\r\n\r\nA  B");
}

// The mode decides how the title is wrapped. The body changes in the HTML modes alone, where it
// gets a paragraph tag, and upper case touches just the title.
TEST_F(Interpretation, EveryMode) {
    // clang-format off
    const struct { int mode; const char* text; } cases[] = {
        {Plain, "Title\r\n\r\nBody twelve."},
        {PlainUpper, "TITLE\r\n\r\nBody twelve."},
        {LatexSection, "\\section{Title}\r\n\r\nBody twelve."},
        {LatexSubsection, "\\subsection{Title}\r\n\r\nBody twelve."},
        {LatexSubsubsection, "\\subsubsection{Title}\r\n\r\nBody twelve."},
        {LatexBold, "{\\bf Title}\r\n\r\nBody twelve."},
        {HtmlH1, "<h1>Title</h1>\r\n\r\n<p> Body twelve."},
        {HtmlH2, "<h2>Title</h2>\r\n\r\n<p> Body twelve."},
        {HtmlH3, "<h3>Title</h3>\r\n\r\n<p> Body twelve."},
        {HtmlBold, "<b>Title</b>\r\n\r\n<p> Body twelve."},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(ReadInterpretation("INT\\sample.txt", 12, c.mode), c.text) << c.mode;
    // The path shown is the real one on disk, not the "INT\\" name passed in. The title follows
    // unmarked, as in Plain.
    EXPECT_EQ(ReadInterpretation("INT\\sample.txt", 12, ShowPath),
              library_.Path("sample.txt").string() + "\r\n\r\nTitle\r\n\r\nBody twelve.");
}

TEST_F(Interpretation, CarriageReturnsReadAsInTextMode) {
    // Each \r\n must count as one line break. If the \r stayed, the empty lines wouldn't be
    // recognised as empty and the paragraphs would run together.
    Write("crlf.txt", "Lead\r\n\r\n#  1 One\r\nLine a\r\nline b\r\n\r\nPara\r\n\r\n#  2 Two\r\nX\r\n");
    EXPECT_EQ(ReadInterpretation("INT\\crlf.txt", 1, PlainUpper),
              "ONE\r\n\r\nLine a line b\r\n\r\nPara\r\n\r\n");
}

// Failures come back as text in place of the section, so callers get a line to print rather than
// an exception. The message repeats the name as it was passed. The numbers follow the Windows
// codes: 2 for a missing file, 3 for a missing path, 5 for denied access.
TEST_F(Interpretation, Errors) {
    EXPECT_EQ(ReadInterpretation("INT\\la-s.txt", 1, Plain),
              "Can't open file INT\\la-s.txt, error = 2!!!\r\n");
    // A regular file stands where a directory is needed, which counts as a missing path and not as
    // a missing file.
    EXPECT_EQ(ReadInterpretation("INT\\sample.txt\\x.txt", 1, Plain),
              "Can't open file INT\\sample.txt\\x.txt, error = 3!!!\r\n");
    EXPECT_EQ(ReadInterpretation("INT\\sample.txt", 99, Plain),
              "Can't find section 99 in file INT\\sample.txt!!!\r\n");
    // An empty file opens without error, so the message is about the section.
    Write("empty.txt", "");
    EXPECT_EQ(ReadInterpretation("INT\\empty.txt", 1, Plain),
              "Can't find section 1 in file INT\\empty.txt!!!\r\n");
    if (::geteuid() != 0) {  // root reads everything
        Write("locked.txt", "x\n#  1 T\nB\n");
        ::chmod(library_.Path("locked.txt").c_str(), 0);
        EXPECT_EQ(ReadInterpretation("INT\\locked.txt", 1, Plain),
                  "Can't open file INT\\locked.txt, error = 5!!!\r\n");
    }
}

// What no library file can be is not read: a FIFO (which would wait for a writer for ever), a device
// (/dev/zero would grow without end) and a file larger than any library file.
TEST_F(Interpretation, FifosDevicesAndHugeFilesAreNotRead) {
    ASSERT_EQ(::mkfifo(library_.Path("fifo.txt").c_str(), 0600), 0);
    // The device is reached through a link inside the library, so its name looks like that of any
    // other library file.
    std::filesystem::create_symlink("/dev/zero", library_.Path("zero.txt"));
    std::ofstream(library_.Path("huge.txt")).close();
    // The file is extended without writing data, so on a file system with sparse files it takes
    // almost no space. The ull suffix is needed because 64 << 30 doesn't fit in an int.
    std::filesystem::resize_file(library_.Path("huge.txt"), 64ull << 30);
    for (const char* name : {"fifo.txt", "zero.txt", "huge.txt"}) {
        const std::string relative = std::string("INT\\") + name;
        // The number is 0 here because the file is turned down for what it is, not for an error in
        // opening it.
        EXPECT_EQ(ReadInterpretation(relative, 1, Plain),
                  "Can't open file " + relative + ", error = 0!!!\r\n");
    }
}

TEST_F(Interpretation, ANulStandsForNoCharacter) {
    // The length must be given: built from the literal alone, the string would end at the first
    // NUL. The 20 counts both NULs and has to follow any change to the text.
    Write("nul.txt", std::string("x\n#  1 Ti\0tle\nBo\0dy\n", 20));
    // The NUL is dropped and leaves no blank behind, in the title and in the body alike.
    EXPECT_EQ(ReadInterpretation("INT\\nul.txt", 1, Plain), "Title\r\n\r\nBody");
}

}  // namespace
