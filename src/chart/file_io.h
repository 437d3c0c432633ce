// Whole-file reading and writing that loses nothing: reads that never block and never take more than
// the file may hold, and writes that leave the old file as it was until the new one is safe on disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace qz::chart {

struct FileResult {
    FileResult() = default;
    FileResult(bool ok, std::string message, std::string warning = {})
        : ok(ok), message(std::move(message)), warning(std::move(warning)) {}
    bool ok = true;
    std::string message;  // why it failed, naming the file
    std::string warning;  // loaded, but with this to tell, naming the file; empty when all went well
    explicit operator bool() const { return ok; }
};

// Reads a whole regular file of at most maxBytes bytes. It is opened without blocking, so that a FIFO
// or a device is refused before anything is read from it, and a larger file is refused before any of
// it is read (one that grows while it is read, too). On failure why says what is wrong without the file
// name: the system's reason, "is a directory", "is a FIFO, not a regular file", or "68719476736 bytes,
// more than the 1048576 of any chart file" (kind: "chart file"); systemError, when given, receives the
// system's error number, or 0 for a failure of the file's kind or size.
bool ReadRegularFile(const std::filesystem::path& path, std::uint64_t maxBytes, const char* kind,
                     std::vector<std::uint8_t>& bytes, std::string& why, int* systemError = nullptr);

// Writes bytes as the whole content of path; every failure is reported ("cannot save "<path>": <why>").
//
// A regular file, or a link to one, is replaced through a temporary file in its folder: checked writes,
// flushed to disk, the old file's owner, group and mode given to it, renamed over the old file and the
// folder flushed. Until the rename the old file is untouched; a failure removes the temporary file.
//
// A file that is read-only (no write permission bit) or that the user may not write is not saved over.
//
// A file with more than one hard link, or another user's file whose owner a new file could not keep, is
// rewritten in place, so that every name and the owner stay: its old contents are first copied to a
// temporary backup beside it and flushed; when writing the new contents fails they are put back, and
// the backup goes once the file is whole again. Only a crash during the rewrite can leave the file
// damaged, and then the backup is left with the old contents.
//
// An existing target that is no regular file (a device, a FIFO, /dev/stdout) is written through, as
// any tool writes to it: /dev/null swallows the bytes, /dev/full fails with its error.
//
// Temporary files are named after the file they stand for, ".<name>~qz<8 hex digits>.<6 letters>",
// the name shortened so that the whole stays within 255 bytes; a save that succeeds removes those of
// the same file that a killed save left.
FileResult WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
inline FileResult WriteFileAtomically(const std::filesystem::path& path, const std::string& text) {
    return WriteFileAtomically(
        path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Where a streamed write of path should go, for a writer that cannot hold the whole content: the end of
// its chain of links (`path`), and whether that is written through (an existing device, FIFO or socket,
// or a file reached through /proc) or replaced through a temporary file beside it. False with why (no
// file name in it) for a folder, a read-only file, or a link that cannot be followed.
struct StreamTarget {
    std::filesystem::path path;
    bool exists = false;
    bool through = false;
    unsigned mode = 0;  // an existing file's permission bits, for the file that replaces it
};
bool ResolveStreamTarget(const std::filesystem::path& given, StreamTarget& target, std::string& why);

// The prefix every temporary file of a save of the file named leaf begins with (the 6 letters follow).
std::string TemporaryNameStem(const std::string& leaf);

}  // namespace qz::chart
