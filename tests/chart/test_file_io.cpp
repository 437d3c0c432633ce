// Whole-file reads and writes: files no chart can be, FIFOs and devices, read-only and other users'
// files, owners and hard links, long names, temporaries of killed saves and full disks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "../common/small_fs.h"
#include "chart/chartfile.h"
#include "chart/file_io.h"
#include "chart/qzdoc.h"

namespace qz::chart {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

fs::path Scratch() {
    static const fs::path dir = [] {
        const fs::path p = fs::temp_directory_path() / ("qz_file_io_" + std::to_string(::getpid()));
        fs::remove_all(p);
        fs::create_directories(p);
        // Other users write here too, in the tests that run as one.
        fs::permissions(p, fs::perms::all);
        return p;
    }();
    return dir;
}

class ScratchCleanup : public ::testing::Environment {
  public:
    void TearDown() override { fs::remove_all(Scratch()); }
};
const auto* const kCleanup = ::testing::AddGlobalTestEnvironment(new ScratchCleanup);

void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << bytes;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

Bytes AsBytes(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// The names in a folder, sorted.
std::vector<std::string> Entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

fs::path FreshDir(const std::string& name) {
    const fs::path dir = Scratch() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::all);
    return dir;
}

// Runs f in a child process that is killed when it takes more than 10 seconds (a read that waits for
// ever); the child's exit status, or -1 when it hung or died.
template <class F>
int InChild(F f) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(10);
        ::_exit(f());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(FileRead, WhatNoChartFileCanBeIsRefusedBeforeItIsRead) {
    const fs::path dir = FreshDir("read");
    const fs::path huge = dir / "huge.ast", big = dir / "big.ast", justOver = dir / "over.ast";
    // Sparse files: the length is there, the disk blocks are not.
    const std::pair<fs::path, std::uint64_t> sparse[] = {
        {huge, 64ull << 30}, {big, 2ull << 30}, {justOver, kChartFileMaxBytes + 1}};
    for (const auto& [path, size] : sparse) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0) << path;
        ::close(fd);
    }
    const fs::path fifo = dir / "fifo.ast";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        fs::path path;
        std::string why;
    };
    const Case cases[] = {
        {huge, "68719476736 bytes, more than the 1048576 of any chart file"},
        {big, "2147483648 bytes, more than the 1048576 of any chart file"},
        {justOver, "1048577 bytes, more than the 1048576 of any chart file"},
        {fifo, "is a FIFO, not a regular file"},
        {"/dev/zero", "is a character device, not a regular file"},
        {dir, "is a directory"},
    };
    for (const Case& c : cases) {
        // In a child, so that a read that waits for a writer or takes the whole file fails the test.
        const std::string expected = "cannot read \"" + c.path.string() + "\": " + c.why;
        EXPECT_EQ(InChild([&] {
                      CQZDoc doc;
                      const FileResult r = LoadChartFile(c.path, doc);
                      return !r.ok && r.message == expected ? 0 : 1;
                  }),
                  0)
            << expected;
    }
}

TEST(FileWrite, DevicesAndFifosAreWrittenThrough) {
    const fs::path dir = FreshDir("through");
    const Bytes bytes = AsBytes("the report\r\n");
    EXPECT_TRUE(WriteFileAtomically("/dev/null", bytes));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    const fs::path link = dir / "null-link";
    fs::create_symlink("/dev/null", link);
    EXPECT_TRUE(WriteFileAtomically(link, bytes));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    const FileResult full = WriteFileAtomically("/dev/full", bytes);
    EXPECT_FALSE(full.ok);
    EXPECT_EQ(full.message, "cannot save \"/dev/full\": No space left on device");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));

    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = ReadFile(fifo); });
    EXPECT_TRUE(WriteFileAtomically(fifo, bytes));
    reader.join();
    EXPECT_EQ(AsBytes(received), bytes);
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"fifo", "null-link"}));

    const FileResult none = WriteFileAtomically("", bytes);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.message, "cannot save \"\": no file name given");
}

TEST(FileWrite, AReadOnlyFileIsNotSavedOver) {
    const fs::path dir = FreshDir("readonly");
    const fs::path path = dir / "chart.ast";
    WriteFile(path, "old");
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Refused for every user, root too, as an editor refuses.
    const FileResult r = WriteFileAtomically(path, AsBytes("new"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "cannot save \"" + path.string() + "\": the file is read-only (mode 0444)");
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"chart.ast"});
}

TEST(FileWrite, OwnerGroupAndModeStay) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
    const fs::path dir = FreshDir("owner");
    const fs::path path = dir / "chart.ast";
    WriteFile(path, "old");
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomically(path, AsBytes("new")));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(ReadFile(path), "new");
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"chart.ast"});
}

TEST(FileWrite, AnotherUsersFileIsRefusedOrKeepsItsOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    const fs::path dir = FreshDir("others");
    const fs::path mine = dir / "roots.ast", shared = dir / "shared.ast";
    WriteFile(mine, "root's");
    WriteFile(shared, "everyone's");
    ASSERT_EQ(::chmod(mine.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 0666), 0);
    // As nobody, in a folder everyone may write.
    std::string message;
    const int status = InChild([&] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 2;
        const FileResult refused = WriteFileAtomically(mine, AsBytes("nobody's"));
        if (refused.ok ||
            refused.message != "cannot save \"" + mine.string() +
                                   "\": the file is not writable by this user (owner 0, mode 0644)") {
            return 3;
        }
        return WriteFileAtomically(shared, AsBytes("nobody's too")) ? 0 : 4;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFile(mine), "root's");
    // A file nobody could not give to root is written in place: it stays root's.
    EXPECT_EQ(ReadFile(shared), "nobody's too");
    struct stat st {};
    ASSERT_EQ(::stat(shared.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"roots.ast", "shared.ast"}));
}

TEST(FileWrite, HardLinksStay) {
    const fs::path dir = FreshDir("links");
    const fs::path a = dir / "a.ast", b = dir / "b.ast";
    WriteFile(a, "the old chart, longer than the new one");
    fs::create_hard_link(a, b);
    struct stat before {};
    ASSERT_EQ(::stat(a.c_str(), &before), 0);
    for (const auto& [path, text] :
         {std::pair{a, std::string("new")}, std::pair{b, std::string(5000, 'z')}}) {
        ASSERT_TRUE(WriteFileAtomically(path, AsBytes(text)));
        EXPECT_EQ(ReadFile(a), text);
        EXPECT_EQ(ReadFile(b), text);
        struct stat st {};
        ASSERT_EQ(::stat(b.c_str(), &st), 0);
        EXPECT_EQ(st.st_ino, before.st_ino);
        EXPECT_EQ(st.st_nlink, 2u);
        EXPECT_EQ(st.st_mode, before.st_mode);
        EXPECT_EQ(Entries(dir), (std::vector<std::string>{"a.ast", "b.ast"}));
    }
}

TEST(FileWrite, NamesUpToTheLimitSave) {
    const fs::path dir = FreshDir("long");
    // "б" is two bytes in UTF-8: the temporary name must not cut one in half.
    std::vector<std::string> names;
    for (const std::size_t n : {247, 248, 251, 255}) names.push_back(std::string(n - 4, 'n') + ".ast");
    std::string cyrillic;
    while (cyrillic.size() + 2 <= 251) cyrillic += "\xD0\xB1";
    names.push_back(cyrillic + ".ast");
    for (const std::string& name : names) {
        ASSERT_LE(name.size(), 255u);
        const fs::path path = dir / name;
        WriteFile(path, "old");
        const FileResult r = WriteFileAtomically(path, AsBytes("new"));
        EXPECT_TRUE(r) << name.size() << ": " << r.message;
        EXPECT_EQ(ReadFile(path), "new") << name.size();
        EXPECT_LE(TemporaryNameStem(name).size() + 6, 255u);
        fs::remove(path);
        EXPECT_TRUE(Entries(dir).empty()) << name.size();
    }
}

TEST(FileWrite, ASaveRemovesWhatKilledSavesOfTheSameFileLeft) {
    const fs::path dir = FreshDir("stale");
    const fs::path path = dir / "chart.ast";
    WriteFile(path, "old");
    // Left by a killed save of this file, by a save of it that is still writing (it holds the lock),
    // and by a killed save of another file.
    const std::string stem = TemporaryNameStem("chart.ast");
    WriteFile(dir / (stem + "Killed"), "half");
    WriteFile(dir / (stem + "Living"), "being written");
    WriteFile(dir / (TemporaryNameStem("other.ast") + "Killed"), "half");
    const int living = ::open((dir / (stem + "Living")).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(living, LOCK_EX), 0);
    ASSERT_TRUE(WriteFileAtomically(path, AsBytes("new")));
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{
                                stem + "Living", TemporaryNameStem("other.ast") + "Killed", "chart.ast"}));
    ::close(living);

    // A real save killed while it writes: what it leaves goes with the next save. (The save above that
    // was still writing is gone too now: its lock went with it.)
    const std::string large(8 << 20, 'x');
    int leftBehind = 0;
    for (int round = 0; round < 20; ++round) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            for (;;) WriteFileAtomically(path, AsBytes(large));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + round));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        const std::string now = ReadFile(path);
        EXPECT_TRUE(now == "new" || now == large) << "round " << round << ": " << now.size() << " bytes";
        leftBehind += Entries(dir).size() > 2 ? 1 : 0;
        ASSERT_TRUE(WriteFileAtomically(path, AsBytes("new")));
        EXPECT_EQ(Entries(dir),
                  (std::vector<std::string>{TemporaryNameStem("other.ast") + "Killed", "chart.ast"}))
            << "round " << round;
    }
    EXPECT_GT(leftBehind, 0) << "no kill came while a temporary file was there";
}

TEST(FileWrite, AFullDiskFailsAndKeepsTheOldFile) {
    qz::testing::SmallFs fs(64);
    if (!fs.Mounted()) GTEST_SKIP() << fs.Why();
    const fs::path path = fs.Dir() / "chart.ast", linked = fs.Dir() / "linked.ast";
    const fs::path spacer = fs.Dir() / "spacer";
    CQZDoc doc;
    doc.NewDocumentAt(1173103629);
    ASSERT_TRUE(SaveChartFile(path, doc));
    ASSERT_TRUE(SaveChartFile(linked, doc));
    fs::create_hard_link(linked, fs.Dir() / "second-name.ast");
    WriteFile(spacer, std::string(8192, 's'));
    const std::string old = ReadFile(path);
    fs.Fill();
    doc.m_strNotes = std::string(9000, 'n');
    for (const fs::path& p : {path, linked}) {
        const FileResult r = SaveChartFile(p, doc);
        EXPECT_FALSE(r.ok) << p;
        EXPECT_TRUE(Contains(r.message, "No space left on device")) << r.message;
        EXPECT_EQ(ReadFile(p), old) << p;
    }
    // With room for a backup of the linked file but not for its new contents, it fails before the
    // file changes.
    fs::remove(spacer);
    const FileResult r = SaveChartFile(linked, doc);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "cannot save \"" + linked.string() + "\": No space left on device");
    EXPECT_EQ(ReadFile(linked), old);
    std::vector<std::string> names = fs.Entries();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"chart.ast", "linked.ast", "second-name.ast"}));
}

}  // namespace
}  // namespace qz::chart
