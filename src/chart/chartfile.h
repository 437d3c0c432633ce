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
#include "chart/file_io.h"
#include "chart/qzdoc.h"

namespace qz::chart {

// Storing writes the 49 fields of doc, then the extension block if the chart holds something for it:
// signed zones where they change the reading (a western place with a zone east of Greenwich), and the
// entries of a newer version that the chart kept. Loading reads the fields and the block and then runs
// ComputeChart; it returns a warning (empty when there is none) when the block was ignored or holds
// what this version cannot read. On a format error in the fields it throws ArchiveError and doc is
// left exactly as it was; a fault in the block never fails the load.
std::string Serialize(Archive& ar, CQZDoc& doc);

// The bytes of doc's chart file.
std::vector<std::uint8_t> StoreChart(const CQZDoc& doc);

// Reads the input members from the bytes of a chart file without computing and returns the warning
// of Serialize; throws ArchiveError and leaves doc untouched when the bytes are not a chart file.
std::string LoadChartInput(std::span<const std::uint8_t> bytes, CQZDoc& doc);

// The most bytes a chart file may have: far above the longest texts the dialogs and qzchart take
// (names of 30 characters, notes of 10000, places of a command line's 128 KiB), the 134 bytes of
// numbers and the largest extension block. A larger file is no chart and is refused before it is read.
inline constexpr std::uint64_t kChartFileMaxBytes = 1 << 20;

// Reads a chart file into doc and computes it. On failure doc is unchanged and the message names the
// file, the field and the byte offset (or the system's reason the file could not be read). A damaged
// extension block still loads the chart, with a warning.
FileResult LoadChartFile(const std::filesystem::path& path, CQZDoc& doc);

// Writes doc's chart file through WriteFileAtomically, so a failed save leaves the old file as it was.
// A chart too large for any reader (kChartFileMaxBytes) is not written.
FileResult SaveChartFile(const std::filesystem::path& path, const CQZDoc& doc);

}  // namespace qz::chart
