// The extension block of chart files: what QZ keeps beyond the 49 fields (signed zones now; the atlas
// place and the zone name later) and the chart's engine, held in typed members and read strictly.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qz::chart {

// Block layout (little-endian), right after field 49, ending the file:
//   8 bytes  magic 89 51 5A 58 0D 0A 1A 0A ("\x89QZX\r\n\x1A\n")
//   2 bytes  layout version (1)
//   4 bytes  total length of the block, magic and checksum included
//   entries  each: 2 bytes tag, 4 bytes length n, n bytes value
//   4 bytes  CRC-32 (IEEE, as zlib's crc32) of every byte of the block before it
// The version changes only when this layout does; new entries come with new tags.
inline constexpr std::array<std::uint8_t, 8> kExtensionMagic = {0x89, 'Q', 'Z', 'X', 0x0D, 0x0A, 0x1A, 0x0A};
inline constexpr std::uint16_t kExtensionVersion = 1;
inline constexpr std::size_t kExtensionHeaderBytes = 14;  // magic, version, total length
inline constexpr std::size_t kExtensionEntryHeaderBytes = 6;
inline constexpr std::size_t kExtensionMinBytes = kExtensionHeaderBytes + 4;
inline constexpr std::size_t kExtensionMaxBytes = 65536;  // what any version may write

// A tag's low 14 bits number the entry (0 is no entry); its two high bits tell a version that does not
// know the entry what to do with it.
// Without it the chart reads differently: a reader that does not know it says so when loading.
inline constexpr std::uint16_t kTagNeededToRead = 0x8000;
// Its value does not depend on the 49 fields: kept when they change. An unknown entry without this bit
// is saved again only with the fields it was read with.
inline constexpr std::uint16_t kTagKeptThroughEdits = 0x4000;
inline constexpr std::uint16_t kTagNumberMask = 0x3FFF;

// "Zones are signed as stored"; no value.
inline constexpr std::uint16_t kTagSignedZones = kTagNeededToRead | 0x0001;
// The chart's engine: two bytes, the engine (1 precise) and the node (0 mean, 1 true). A version that
// does not know it computes the chart with the classic series, so it is needed to read; the choice
// does not depend on the 49 fields.
inline constexpr std::uint16_t kTagEngine = kTagNeededToRead | kTagKeptThroughEdits | 0x0002;
// The atlas place and zone name of the birth place and of the transit place: 8 bytes of place id
// (little-endian, 0 for none), then the zone name (UTF-8, possibly empty). The chart reads the same
// without them, and they describe the place fields, so a version that does not know them drops them
// when the fields change.
inline constexpr std::uint16_t kTagNatalAtlas = 0x0010;
inline constexpr std::uint16_t kTagTransitAtlas = 0x0011;
inline constexpr std::size_t kZoneNameMaxBytes = 64;

// Where a chart's place came from in the world atlas, and the time zone its clock followed, so that a
// new date or time gives the zone, daylight saving and local mean time again.
struct AtlasLink {
    std::int64_t placeId = 0;  // the atlas place (GeoNames id); 0 when the coordinates were typed
    std::string zone;          // IANA zone name ("Europe/London"); empty when the zone was typed
    bool Empty() const { return placeId == 0 && zone.empty(); }
    bool operator==(const AtlasLink&) const = default;
};

// Whether a text can be a zone name as a link holds it: 1..kZoneNameMaxBytes of letters, digits and
// "/_-+", not beginning or ending with "/" ("Europe/London", "America/Argentina/Buenos_Aires", "UTC").
bool IsZoneName(std::string_view zone);

// An entry as the file holds it.
struct ExtensionEntry {
    std::uint16_t tag = 0;
    std::vector<std::uint8_t> value;
    bool operator==(const ExtensionEntry&) const = default;
};

// The chart's extension data. The default holds nothing, and a chart that holds nothing here is saved
// as the 49 fields alone.
struct ChartExtension {
    // The zones of both places are signed hours east of Greenwich, as stored: Madrid at 3°42' W keeps
    // +1. Without it a western place's positive zone is read as west of Greenwich, the reading of every
    // chart file without the entry.
    bool signedZones = false;

    // The engine that computes the chart: 0 the classic series (every chart without the entry), 1 the
    // precise engine; and Rahu and Ketu at the mean (0) or the true node (1), the precise engine's
    // choice. Stored only for a precise chart.
    int engine = 0;
    int node = 0;

    // The atlas place and zone of the birth place and of the transit place; empty when typed by hand
    // or taken from the table of 60 places.
    AtlasLink natalAtlas;
    AtlasLink transitAtlas;

    // Entries of a newer version, in the order read, so that saving here does not lose them.
    std::vector<ExtensionEntry> unknown;
    // FNV-1a 64 of the 49 fields the unknown entries were read with.
    std::uint64_t fieldsDigest = 0;

    bool operator==(const ChartExtension&) const = default;
};

// The bytes of a block holding ext's entries (signed zones first when set, the engine of a precise chart,
// the atlas links of the birth and the transit place when not empty, then the unknown entries in
// order); no bytes when there is no entry. fieldsDigest is not stored.
std::vector<std::uint8_t> EncodeExtension(const ChartExtension& ext);

struct ExtensionRead {
    ChartExtension ext;
    // Empty, or one sentence for the user: why the block was ignored (it is damaged, cut short, of a
    // newer layout, or the bytes are no block at all), or that it holds entries this version cannot
    // read that change the chart's reading.
    std::string warning;
    bool ignored = false;  // the block was not used: ext is the default
};

// Reads the bytes that follow field 49 (none: no extension). Every length is checked against the
// bytes there before it is used; on any fault the whole block is ignored.
ExtensionRead DecodeExtension(std::span<const std::uint8_t> tail);

// CRC-32 of the IEEE polynomial (reflected 0xEDB88320, as zlib's crc32).
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

// FNV-1a 64 of some bytes.
std::uint64_t Fnv1a64(std::span<const std::uint8_t> bytes);

}  // namespace qz::chart
