// Chart files (".ast"): the input members of a chart record as a headerless little-endian sequence of
// 49 fields, then the extension block when the chart holds something for it, read and written through
// Archive; loading and atomic saving of whole files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "chart/archive.h"
#include "chart/qzdoc.h"

namespace qz::chart {

// Storing writes the 49 fields of doc, then the extension block if the chart holds something for it:
// signed zones where they change the reading (a western place with a zone east of Greenwich), the atlas
// place and zone of each place that has them, and the entries of a newer version that the chart kept. Loading
// reads the fields and the block and then runs ComputeChart; it returns a warning (empty when there is none)
// when the block was ignored or holds what this version cannot read. On a format error in the fields it
// throws ArchiveError and doc is left exactly as it was; a fault in the block never fails the load.
std::string Serialize(Archive& ar, CQZDoc& doc);

// The bytes of doc's chart file.
std::vector<std::uint8_t> StoreChart(const CQZDoc& doc);

// Reads the input members from the bytes of a chart file without computing and returns the warning
// of Serialize; throws ArchiveError and leaves doc untouched when the bytes are not a chart file.
std::string LoadChartInput(std::span<const std::uint8_t> bytes, CQZDoc& doc);

struct FileResult {
    FileResult() = default;
    FileResult(bool ok, std::string message, std::string warning = {})
        : ok(ok), message(std::move(message)), warning(std::move(warning)) {}
    bool ok = true;
    std::string message;  // why it failed, naming the file
    std::string warning;  // loaded, but with this to tell, naming the file; empty when all went well
    explicit operator bool() const { return ok; }
};

// Reads a chart file into doc and computes it. On failure doc is unchanged and the message names the
// file, the field and the byte offset (or the system's reason the file could not be read). A damaged
// extension block still loads the chart, with a warning.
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
