// Whole-file reads and safe whole-file writes on POSIX file systems.
#include "chart/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "chart/extension.h"
#include "chart/translate.h"

namespace qz::chart {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kNameMax = NAME_MAX;  // bytes of one file name, on every file system Linux knows
constexpr std::size_t kRandomLetters = 6;
constexpr std::size_t kCopyChunk = 1 << 16;

std::string SystemReason(int err) {
    return std::generic_category().message(err);
}

// "cannot save "<path>": <why>" in the interface's language.
FileResult SaveFailure(const fs::path& path, const std::string& why) {
    return {false, Args(QZ_TR("ChartFile", "cannot save \"%1\": %2"), {path.string(), why})};
}

// A file descriptor closed when it goes out of scope (unless released).
class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // Closes now and returns the error of close (0 when it went well).
    int Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }

  private:
    int fd_;
};

std::string WhatItIs(mode_t mode) {
    if (S_ISDIR(mode)) return QZ_TR("ChartFile", "is a directory");
    if (S_ISFIFO(mode)) return QZ_TR("ChartFile", "is a FIFO, not a regular file");
    if (S_ISCHR(mode)) return QZ_TR("ChartFile", "is a character device, not a regular file");
    if (S_ISBLK(mode)) return QZ_TR("ChartFile", "is a block device, not a regular file");
    if (S_ISSOCK(mode)) return QZ_TR("ChartFile", "is a socket, not a regular file");
    return QZ_TR("ChartFile", "is not a regular file");
}

// Writes all bytes, at offset `at` or, when it is negative, at the file position (a device or FIFO
// has none); false with err set when a write fails.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes, int& err, off_t at = -1) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::uint8_t* from = bytes.data() + done;
        const std::size_t left = bytes.size() - done;
        const ssize_t n =
            at < 0 ? ::write(fd, from, left) : ::pwrite(fd, from, left, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            err = errno;
            return false;
        }
        if (n == 0) {
            err = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Copies the whole content of from over the start of to and cuts to to the same length, flushed.
bool CopyContents(int from, int to, int& err) {
    std::vector<std::uint8_t> buffer(kCopyChunk);
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(from, buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            err = errno;
            return false;
        }
        if (n == 0) break;
        if (!WriteAll(to, std::span(buffer.data(), static_cast<std::size_t>(n)), err, at)) return false;
        at += n;
    }
    if (::ftruncate(to, at) != 0 || ::fsync(to) != 0) {
        err = errno;
        return false;
    }
    return true;
}

void SyncFolder(const fs::path& dir) {
    const Fd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.ok()) ::fsync(d.get());
}

// Whether a path lies in /proc, where a link such as /proc/self/fd/1 is an open file's own and names
// no file that could be replaced.
bool InProc(const fs::path& p) {
    const fs::path parent = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    char real[PATH_MAX];
    if (::realpath(parent.c_str(), real) == nullptr) return false;
    return std::strncmp(real, "/proc/", 6) == 0 || std::strcmp(real, "/proc") == 0;
}

// The file a save of a path writes: the end of its chain of links.
struct Target {
    fs::path path;
    bool exists = false;
    bool through = false;  // written through: no regular file, or one reached through /proc
    struct stat st {};
};

bool Resolve(const fs::path& given, Target& t, std::string& why) {
    fs::path p = given;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat lst {};
        if (::lstat(p.c_str(), &lst) != 0) {
            if (errno != ENOENT) {
                why = SystemReason(errno);
                return false;
            }
            t.path = p;  // a new file (its folder may be missing: creating it says so)
            return true;
        }
        const bool proc = InProc(p);
        if (!S_ISLNK(lst.st_mode) || proc) {
            t.path = p;
            if (S_ISLNK(lst.st_mode)) {
                if (::stat(p.c_str(), &t.st) != 0) {
                    why = SystemReason(errno);
                    return false;
                }
            } else {
                t.st = lst;
            }
            t.exists = true;
            t.through = proc || !S_ISREG(t.st.st_mode);
            return true;
        }
        std::vector<char> link(PATH_MAX);
        const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size()) {
            why = SystemReason(n < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        const fs::path next(std::string(link.data(), static_cast<std::size_t>(n)));
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    why = SystemReason(ELOOP);
    return false;
}

// A temporary file beside a target, locked for as long as it is open: a save that finds one it can lock
// knows that its writer is gone.
class TempFile {
  public:
    TempFile() = default;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() { Discard(); }

    bool Create(const fs::path& dir, const std::string& leaf, int& err) {
        const std::string stem = TemporaryNameStem(leaf);
        static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            unsigned char random[kRandomLetters];
            if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
                err = errno ? errno : EIO;
                return false;
            }
            std::string name = stem;
            for (const unsigned char r : random) name += kLetters[r % (sizeof kLetters - 1)];
            const fs::path path = dir / name;
            const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (fd < 0 && errno == EEXIST) continue;
            if (fd < 0) {
                err = errno;
                return false;
            }
            // A save that cleared stale files may have taken this one between its creation and the lock.
            // Where the file system has no locks, no save can tell a stale file, and none is removed.
            struct stat st {};
            if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink == 0) {
                ::close(fd);
                continue;
            }
            path_ = path;
            fd_ = fd;
            return true;
        }
        err = EEXIST;
        return false;
    }

    int fd() const { return fd_; }
    const fs::path& path() const { return path_; }

    // Closes the file, reporting the error of close; the name stays.
    int Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }
    // The name is taken over (renamed): nothing is left to remove.
    void Release() { path_.clear(); }
    // Removes the file and closes it.
    void Discard() {
        if (!path_.empty()) ::unlink(path_.c_str());
        path_.clear();
        Close();
    }

  private:
    fs::path path_;
    int fd_ = -1;
};

// Removes the temporary files of saves of leaf that were killed: those of this user that no live save
// holds locked.
void RemoveStaleTemporaries(const fs::path& dir, const std::string& leaf) {
    const std::string stem = TemporaryNameStem(leaf);
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return;
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.size() == stem.size() + kRandomLetters && name.compare(0, stem.size(), stem) == 0) {
            stale.push_back(name);
        }
    }
    ::closedir(d);
    for (const std::string& name : stale) {
        const fs::path path = dir / name;
        const Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        struct stat st {};
        struct stat now {};
        if (!fd.ok() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;  // a save is writing it
        if (::lstat(path.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino) {
            ::unlink(path.c_str());
        }
    }
}

// The mode of a new file: what creating it with 0666 gives under the process's umask.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::string OctalMode(mode_t mode) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04o", static_cast<unsigned>(mode & 07777));
    return buf;
}

// An existing target that is no regular file: opened and written like any tool does.
FileResult WriteThrough(const fs::path& shown, const Target& t, std::span<const std::uint8_t> bytes) {
    Fd fd(::open(t.path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY));
    if (!fd.ok()) return SaveFailure(shown, SystemReason(errno));
    int err = 0;
    if (!WriteAll(fd.get(), bytes, err)) return SaveFailure(shown, SystemReason(err));
    struct stat st {};
    if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && ::fsync(fd.get()) != 0) {
        return SaveFailure(shown, SystemReason(errno));
    }
    if (const int e = fd.Close()) return SaveFailure(shown, SystemReason(e));
    return {};
}

// A file whose inode must stay (hard links, an owner a new file could not take): rewritten in place
// behind a flushed backup of its old contents.
FileResult WriteInPlace(const fs::path& shown, const Target& t, const fs::path& dir, const std::string& leaf,
                        std::span<const std::uint8_t> bytes) {
    Fd file(::open(t.path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY));
    if (!file.ok()) return SaveFailure(shown, SystemReason(errno));
    TempFile backup;
    int err = 0;
    if (!backup.Create(dir, leaf, err)) {
        return SaveFailure(
            shown, Args(QZ_TR("ChartFile", "no backup of the old contents could be made beside it: %1"),
                        {SystemReason(err)}));
    }
    if (!CopyContents(file.get(), backup.fd(), err)) {
        return SaveFailure(
            shown, Args(QZ_TR("ChartFile", "no backup of the old contents could be made beside it: %1"),
                        {SystemReason(err)}));
    }
    struct stat st {};
    if (::fstat(file.get(), &st) != 0) return SaveFailure(shown, SystemReason(errno));
    // Room first where the file grows, so that a full disk fails before anything of the file changes.
    if (bytes.size() > static_cast<std::size_t>(st.st_size) &&
        ::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) {
        return SaveFailure(shown, SystemReason(errno));
    }
    if (WriteAll(file.get(), bytes, err, 0) &&
        ::ftruncate(file.get(), static_cast<off_t>(bytes.size())) == 0 && ::fsync(file.get()) == 0) {
        if (const int e = file.Close()) return SaveFailure(shown, SystemReason(e));
        backup.Discard();
        SyncFolder(dir);
        RemoveStaleTemporaries(dir, leaf);
        return {};
    }
    if (err == 0) err = errno;
    int restoreErr = 0;
    if (CopyContents(backup.fd(), file.get(), restoreErr)) return SaveFailure(shown, SystemReason(err));
    // The old contents could not be put back: the backup stays, and the message says where.
    const std::string kept = backup.path().string();
    backup.Close();
    backup.Release();
    return SaveFailure(shown, Args(QZ_TR("ChartFile", "%1; its old contents are kept in \"%2\""),
                                   {SystemReason(err), kept}));
}

}  // namespace

std::string TemporaryNameStem(const std::string& leaf) {
    char hash[16];
    std::snprintf(hash, sizeof hash, "%08x",
                  static_cast<unsigned>(
                      Fnv1a64(std::span(reinterpret_cast<const std::uint8_t*>(leaf.data()), leaf.size())) &
                      0xFFFFFFFFu));
    // "." + name + "~qz" + 8 hex digits + "." + the random letters.
    const std::size_t room = kNameMax - (1 + 3 + 8 + 1 + kRandomLetters);
    std::size_t keep = std::min(leaf.size(), room);
    // Not within a UTF-8 sequence.
    while (keep > 0 && keep < leaf.size() && (static_cast<unsigned char>(leaf[keep]) & 0xC0) == 0x80) --keep;
    std::string stem = ".";
    stem.append(leaf, 0, keep);
    stem += "~qz";
    stem += hash;
    stem += '.';
    return stem;
}

bool ReadRegularFile(const fs::path& path, std::uint64_t maxBytes, const char* kind,
                     std::vector<std::uint8_t>& bytes, std::string& why, int* systemError) {
    int ignored = 0;
    int& err = systemError ? *systemError : ignored;
    err = 0;
    const auto system = [&](int e) {
        err = e;
        why = SystemReason(e);
        return false;
    };
    const auto tooLarge = [&](std::uint64_t size) {
        why = Args(QZ_TR("ChartFile", "%1 bytes, more than the %2 of any %3"),
                   {std::to_string(size), std::to_string(maxBytes), Translate("ChartFile", kind)});
        return false;
    };
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.ok()) return system(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return system(errno);
    if (!S_ISREG(st.st_mode)) {
        why = WhatItIs(st.st_mode);
        return false;
    }
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
        return tooLarge(static_cast<std::uint64_t>(st.st_size));
    // One byte more than allowed is asked for, so that a file that grew shows.
    bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > maxBytes) return tooLarge(got);
            bytes.resize(std::min<std::uint64_t>(2 * bytes.size(), maxBytes + 1));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) return system(errno);
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) return tooLarge(got);
    bytes.resize(got);
    return true;
}

bool ResolveStreamTarget(const fs::path& given, StreamTarget& target, std::string& why) {
    Target t;
    if (!Resolve(given, t, why)) return false;
    target.path = t.path;
    target.exists = t.exists;
    target.through = t.exists && t.through;
    target.mode = static_cast<unsigned>(t.st.st_mode & 07777);
    if (t.exists && S_ISDIR(t.st.st_mode)) {
        why = QZ_TR("ChartFile", "is a directory");
        return false;
    }
    if (t.exists && !t.through && (t.st.st_mode & 0222) == 0) {
        why = Args(QZ_TR("ChartFile", "the file is read-only (mode %1)"), {OctalMode(t.st.st_mode)});
        return false;
    }
    return true;
}

FileResult WriteFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes) {
    if (path.empty()) return SaveFailure(path, QZ_TR("ChartFile", "no file name given"));
    Target t;
    std::string why;
    if (!Resolve(path, t, why)) return SaveFailure(path, why);
    if (t.exists && S_ISDIR(t.st.st_mode)) return SaveFailure(path, QZ_TR("ChartFile", "is a directory"));
    if (t.exists && t.through) return WriteThrough(path, t, bytes);

    if (t.exists) {
        // As an editor does: a read-only file is not saved over, even by a user the system would let.
        if ((t.st.st_mode & 0222) == 0)
            return SaveFailure(
                path, Args(QZ_TR("ChartFile", "the file is read-only (mode %1)"), {OctalMode(t.st.st_mode)}));
        if (::faccessat(AT_FDCWD, t.path.c_str(), W_OK, AT_EACCESS) != 0) {
            const int err = errno;
            return SaveFailure(
                path, err == EACCES ? Args(QZ_TR("ChartFile",
                                                 "the file is not writable by this user (owner %1, mode %2)"),
                                           {std::to_string(t.st.st_uid), OctalMode(t.st.st_mode)})
                                    : SystemReason(err));
        }
    }
    const fs::path dir = t.path.parent_path().empty() ? fs::path(".") : t.path.parent_path();
    const std::string leaf = t.path.filename().string();
    if (t.exists && t.st.st_nlink > 1) return WriteInPlace(path, t, dir, leaf, bytes);

    TempFile tmp;
    int err = 0;
    if (!tmp.Create(dir, leaf, err)) return SaveFailure(path, SystemReason(err));
    mode_t mode = NewFileMode();
    if (t.exists) {
        mode = t.st.st_mode & 07777;
        struct stat mine {};
        if (::fstat(tmp.fd(), &mine) != 0) return SaveFailure(path, SystemReason(errno));
        if ((mine.st_uid != t.st.st_uid || mine.st_gid != t.st.st_gid) &&
            ::fchown(tmp.fd(), t.st.st_uid, t.st.st_gid) != 0) {
            // Another user's file (or a group this user is not in): a new file would change hands.
            if (errno != EPERM) return SaveFailure(path, SystemReason(errno));
            tmp.Discard();
            return WriteInPlace(path, t, dir, leaf, bytes);
        }
    }
    // After the owner: changing it clears the set-user and set-group bits.
    if (::fchmod(tmp.fd(), mode) != 0) return SaveFailure(path, SystemReason(errno));
    if (!WriteAll(tmp.fd(), bytes, err)) return SaveFailure(path, SystemReason(err));
    if (::fsync(tmp.fd()) != 0) return SaveFailure(path, SystemReason(errno));
    if (const int e = tmp.Close()) return SaveFailure(path, SystemReason(e));
    if (::rename(tmp.path().c_str(), t.path.c_str()) != 0) return SaveFailure(path, SystemReason(errno));
    tmp.Release();
    SyncFolder(dir);
    RemoveStaleTemporaries(dir, leaf);
    return {};
}

}  // namespace qz::chart
