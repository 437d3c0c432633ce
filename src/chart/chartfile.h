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
// signed zones where they change the reading (a western place with a zone east of Greenwich), the atlas
// place and zone of each place that has them, and the entries of a newer version that the chart kept.
// Loading reads the fields, each checked against the values a chart can hold, and the block, then runs
// ComputeChart; it returns a warning (empty when there is none) when the block was ignored or holds
// what this version cannot read.
//
// The values a chart can hold are those of the entry dialogs and qzchart (chart/fields.h: a month
// 1..12, a latitude of 0..89 degrees and 0..59 minutes, a zone of -12..14 hours as stored, a period of
// 0..10000000 days), the index of an item of their lists and switches (ayanamsa types 0..10, year types
// 0..2, the era, the sides of Greenwich and the equator 0..1), and texts without a NUL. The date is
// checked field by field, so that 31 February loads, as it always did; the place index and the time
// stamp take any value. A file that breaks one is no chart file: on it, as on a format error, loading
// throws ArchiveError naming the field, its offset, the value and what is allowed, and doc is left
// exactly as it was. A fault in the block never fails the load.
std::string Serialize(Archive& ar, CQZDoc& doc);

// The bytes of doc's chart file.
std::vector<std::uint8_t> StoreChart(const CQZDoc& doc);

// Reads the input members from the bytes of a chart file without computing and returns the warning
// of Serialize; throws ArchiveError and leaves doc untouched when the bytes are not a chart file.
std::string LoadChartInput(std::span<const std::uint8_t> bytes, CQZDoc& doc);

// The same without checking the values: only for the fuzzer, which computes records that no chart file
// brings so that the computation stays defined whatever a record holds.
std::string LoadChartInputUnchecked(std::span<const std::uint8_t> bytes, CQZDoc& doc);

// The most bytes a chart file may have: far above the longest texts the dialogs and qzchart take
// (names of 30 characters, notes of 10000, places of a command line's 128 KiB), the 134 bytes of
// numbers and the largest extension block. A larger file is no chart and is refused before it is read.
inline constexpr std::uint64_t kChartFileMaxBytes = 1 << 20;

// Reads a chart file into doc and computes it. On failure doc is unchanged and the message names the
// file, the field and the byte offset (or the system's reason the file could not be read). A damaged
// extension block still loads the chart, with a warning.
FileResult LoadChartFile(const std::filesystem::path& path, CQZDoc& doc);

// Whether Save may write over the file a chart was loaded from: it is gone, cannot be looked at (the
// save then finds out why), or still reads as a chart file. A file that has become something else since
// (an image, a FIFO, a file of another program) fails with the message LoadChartFile would give.
FileResult CheckChartFile(const std::filesystem::path& path);

// Writes doc's chart file through WriteFileAtomically, so a failed save leaves the old file as it was.
// A chart too large for any reader (kChartFileMaxBytes) is not written.
FileResult SaveChartFile(const std::filesystem::path& path, const CQZDoc& doc);

}  // namespace qz::chart
