// Chart files (".ast"): the input members of a chart record as a headerless little-endian sequence of
// 49 fields, read and written through Archive; loading and atomic saving of whole files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "chart/archive.h"
#include "chart/qzdoc.h"

namespace qz::chart {

// Storing writes the 49 fields of doc. Loading reads them and then runs ComputeChart; on a format
// error it throws ArchiveError and doc is left exactly as it was.
void Serialize(Archive& ar, CQZDoc& doc);

// The bytes of doc's chart file.
std::vector<std::uint8_t> StoreChart(const CQZDoc& doc);

// Reads the input members from the bytes of a chart file without computing; throws ArchiveError and
// leaves doc untouched when the bytes are not a chart file. Bytes after the last field are ignored.
void LoadChartInput(std::span<const std::uint8_t> bytes, CQZDoc& doc);

struct FileResult {
    bool ok = true;
    std::string message;  // why it failed, naming the file
    explicit operator bool() const { return ok; }
};

// Reads a chart file into doc and computes it. On failure doc is unchanged and the message names the
// file, the field and the byte offset (or the system's reason the file could not be read).
FileResult LoadChartFile(const std::filesystem::path& path, CQZDoc& doc);

// Writes doc's chart file: a temporary file in the same folder, flushed to disk, then renamed over the
// old one, so a failed save leaves the old file as it was.
FileResult SaveChartFile(const std::filesystem::path& path, const CQZDoc& doc);

// Writes bytes to a file the same safe way (reports saved to files use it too).
FileResult WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
inline FileResult WriteFileAtomically(const std::filesystem::path& path, const std::string& text) {
    return WriteFileAtomically(
        path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace qz::chart
