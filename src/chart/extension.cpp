// Reading and writing the extension block of chart files.
#include "chart/extension.h"

#include <algorithm>
#include <cstdio>

namespace qz::chart {

namespace {

// Shifting the value, rather than copying its memory, puts the low byte first on a host of either
// byte order: 0x0102 is written as 02 01.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    for (int i = 0; i < 2; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Callers have checked that the bytes are there.
std::uint16_t Get16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t Get32(std::span<const std::uint8_t> b, std::size_t at) {
    std::uint32_t v = 0;
    // The highest byte is taken first and pushed up by the later ones, so the byte at the lowest
    // offset ends lowest, undoing Put32: 2C 01 00 00 gives 0x12C, which is 300.
    for (int i = 3; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

std::string Tag(std::uint16_t tag) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(tag));
    return buf;
}

std::string Count(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// This must count exactly what PutLink writes, because EncodeExtension puts the total in the
// header before any entry follows. A link with the zone "Europe/London" takes 6 + 8 + 13 = 27
// bytes, and an empty link takes none because no entry is written for it.
std::size_t LinkBytes(const AtlasLink& link) {
    return link.Empty() ? 0 : kExtensionEntryHeaderBytes + 8 + link.zone.size();
}

void PutLink(std::vector<std::uint8_t>& out, std::uint16_t tag, const AtlasLink& link) {
    if (link.Empty()) return;
    Put16(out, tag);
    Put32(out, static_cast<std::uint32_t>(8 + link.zone.size()));
    // The id goes through an unsigned type so that the shifts work on its plain bit pattern;
    // ReadLink assembles the same pattern and casts it back.
    const auto id = static_cast<std::uint64_t>(link.placeId);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(id >> (8 * i)));
    out.insert(out.end(), link.zone.begin(), link.zone.end());
}

// The link in an entry's value, or why it is none.
std::string ReadLink(std::span<const std::uint8_t> value, AtlasLink& link) {
    // The results are predicates without a subject, since DecodeExtension puts "entry 0010 (the
    // birth place's atlas link)" before them. The length check comes first because the loop below
    // reads eight bytes unconditionally.
    if (value.size() < 8) return "holds " + Count(value.size(), "byte", "bytes") + ", at least 8 expected";
    std::uint64_t id = 0;
    for (int i = 7; i >= 0; --i) id = (id << 8) | value[static_cast<std::size_t>(i)];
    link.placeId = static_cast<std::int64_t>(id);
    link.zone.assign(value.begin() + 8, value.end());
    // The link is already filled when these checks run. That does no harm, because on a fault
    // DecodeExtension returns a fresh result and drops everything it has read.
    if (link.placeId < 0) return "has a negative place id";
    if (!link.zone.empty() && !IsZoneName(link.zone)) return "holds no zone name";
    // PutLink writes no entry for an empty link, so an entry that holds one counts as a writer's
    // fault.
    if (link.Empty()) return "holds neither a place nor a zone";
    return {};
}

}  // namespace

bool IsZoneName(std::string_view zone) {
    // The test for an empty name must stay first: front() and back() need at least one character.
    if (zone.empty() || zone.size() > kZoneNameMaxBytes || zone.front() == '/' || zone.back() == '/') {
        return false;
    }
    for (const char c : zone) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '/' || c == '_' || c == '-' || c == '+';
        if (!ok) return false;
    }
    return zone.find("//") == std::string_view::npos;
}

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t b : bytes) {
        crc ^= b;
        // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is mixed in just for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::uint64_t Fnv1a64(std::span<const std::uint8_t> bytes) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (const std::uint8_t b : bytes) {
        h ^= b;
        // The product wraps modulo 2^64, which is well defined for unsigned integers and is part
        // of the hash.
        h *= 0x100000001B3ull;
    }
    return h;
}

std::vector<std::uint8_t> EncodeExtension(const ChartExtension& ext) {
    std::vector<const ExtensionEntry*> unknown;
    const bool precise = ext.engine == 1;
    // The total is summed before anything is written and must match the bytes written below.
    // Signed zones and a precise engine alone give 18 + 6 + 8 = 32. The node of a classic chart
    // takes no part: it is not saved.
    std::size_t total = kExtensionMinBytes + (ext.signedZones ? kExtensionEntryHeaderBytes : 0) +
                        (precise ? kExtensionEntryHeaderBytes + 2 : 0) + LinkBytes(ext.natalAtlas) +
                        LinkBytes(ext.transitAtlas);
    // Entries kept from a newer file already fitted in a block; with the entries of this version they
    // might not, and then the last ones are left out rather than writing a block no reader accepts.
    for (const ExtensionEntry& e : ext.unknown) {
        const std::size_t size = kExtensionEntryHeaderBytes + e.value.size();
        // Stopping at the first entry that does not fit, instead of trying smaller ones after it,
        // keeps the saved entries an unbroken run from the start of the list.
        if (total + size > kExtensionMaxBytes) break;
        total += size;
        unknown.push_back(&e);
    }
    if (total == kExtensionMinBytes) return {};

    std::vector<std::uint8_t> out(kExtensionMagic.begin(), kExtensionMagic.end());
    out.reserve(total);
    Put16(out, kExtensionVersion);
    Put32(out, static_cast<std::uint32_t>(total));
    if (ext.signedZones) {
        Put16(out, kTagSignedZones);
        Put32(out, 0);
    }
    if (precise) {
        Put16(out, kTagEngine);
        Put32(out, 2);
        out.push_back(1);
        // A node other than 1 is written as 0, because DecodeExtension refuses a second byte above
        // 1.
        out.push_back(ext.node == 1 ? 1 : 0);
    }
    PutLink(out, kTagNatalAtlas, ext.natalAtlas);
    PutLink(out, kTagTransitAtlas, ext.transitAtlas);
    for (const ExtensionEntry* e : unknown) {
        Put16(out, e->tag);
        Put32(out, static_cast<std::uint32_t>(e->value.size()));
        out.insert(out.end(), e->value.begin(), e->value.end());
    }
    // The checksum is computed as an argument, before Put32 appends anything, so it covers the
    // header and the entries but not itself.
    Put32(out, Crc32(out));
    return out;
}

ExtensionRead DecodeExtension(std::span<const std::uint8_t> tail) {
    ExtensionRead read;
    if (tail.empty()) return read;
    const auto ignore = [](std::string why) {
        ExtensionRead r;
        r.warning = std::move(why);
        r.ignored = true;
        return r;
    };
    const auto damaged = [&ignore](const std::string& what) {
        return ignore("the extension block after the chart's fields is damaged (" + what +
                      "); it was ignored and the chart's fields loaded");
    };

    // A tail shorter than the magic is compared as far as it goes. The three bytes 89 51 5A are
    // therefore reported as a block cut within its header, while three other bytes are reported as
    // no block at all.
    const std::size_t seen = std::min(tail.size(), kExtensionMagic.size());
    if (!std::equal(tail.begin(), tail.begin() + static_cast<std::ptrdiff_t>(seen),
                    kExtensionMagic.begin())) {
        return ignore("the " + Count(tail.size(), "byte", "bytes") +
                      " after the chart's fields are no extension block; they were ignored");
    }
    if (tail.size() < kExtensionHeaderBytes) {
        return damaged("it ends after " + Count(tail.size(), "byte", "bytes") + ", within its header");
    }
    const std::uint16_t version = Get16(tail, 8);
    // This precedes the checks of length and checksum, so a newer layout is reported as newer and
    // not as damage.
    if (version > kExtensionVersion) {
        return ignore("the extension block after the chart's fields has layout version " +
                      std::to_string(version) +
                      ", which this version of QZ cannot read; it was ignored and the chart's fields loaded");
    }
    if (version != kExtensionVersion) return damaged("its layout version is 0");
    const std::uint32_t total = Get32(tail, 10);
    if (total < kExtensionMinBytes) {
        return damaged("it declares " + Count(total, "byte", "bytes") + ", fewer than the " +
                       std::to_string(kExtensionMinBytes) + " of an empty block");
    }
    if (total > kExtensionMaxBytes) {
        return damaged("it declares " + std::to_string(total) + " bytes, more than the " +
                       std::to_string(kExtensionMaxBytes) + " a block may have");
    }
    if (total > tail.size()) {
        return damaged("it is cut short: " + std::to_string(tail.size()) + " of its " +
                       std::to_string(total) + " bytes are there");
    }
    // Together with the check above, this makes the declared total equal to the tail's size, so
    // the block must end where the file does.
    if (total < tail.size()) {
        return damaged(Count(tail.size() - total, "byte follows", "bytes follow") + " its end");
    }
    // The total is at least 18 here, so end is at least 14 and the subtraction cannot wrap. At
    // exactly 14 the block has no entries and the loop below does not run.
    const std::size_t end = total - 4;
    if (Crc32(tail.first(end)) != Get32(tail, end)) return damaged("its checksum does not match");

    // The checksum holds; what follows catches a writer's faults, never trusting a length.
    std::vector<bool> tagSeen(0x10000, false);
    std::vector<std::uint16_t> unreadable;
    std::size_t pos = kExtensionHeaderBytes;
    while (pos < end) {
        const std::size_t at = pos;
        if (end - pos < kExtensionEntryHeaderBytes) {
            return damaged("the entry at byte " + std::to_string(at) + " of the block has a cut header");
        }
        const std::uint16_t tag = Get16(tail, pos);
        const std::uint32_t length = Get32(tail, pos + 2);
        pos += kExtensionEntryHeaderBytes;
        // The length is compared with the bytes left instead of being added to pos first. This
        // keeps pos at or below end, which the subtraction end - pos relies on in each round.
        if (length > end - pos) {
            return damaged("entry " + Tag(tag) + " declares " + Count(length, "byte", "bytes") + ", " +
                           std::to_string(end - pos) + " are left");
        }
        if ((tag & kTagNumberMask) == 0) {
            return damaged("the entry at byte " + std::to_string(at) + " of the block has no tag number");
        }
        // The whole tag is compared, its two high bits included, so 0x0010 and 0x4010 count as
        // different entries.
        if (tagSeen[tag]) return damaged("entry " + Tag(tag) + " appears twice");
        tagSeen[tag] = true;
        const std::span<const std::uint8_t> value = tail.subspan(pos, length);
        pos += length;
        switch (tag) {
            case kTagSignedZones:
                if (length != 0) {
                    return damaged("entry " + Tag(tag) + " (signed zones) holds " +
                                   Count(length, "byte", "bytes") + ", none expected");
                }
                read.ext.signedZones = true;
                break;
            case kTagEngine:
                // The length is tested first, so the two value bytes are read only when they are
                // there.
                if (length != 2 || value[0] != 1 || value[1] > 1) {
                    return damaged("entry " + Tag(tag) + " (the engine) holds " +
                                   Count(length, "byte", "bytes") +
                                   (length == 2 ? " that name no engine" : ", 2 expected"));
                }
                read.ext.engine = 1;
                read.ext.node = value[1];
                break;
            case kTagNatalAtlas:
            case kTagTransitAtlas: {
                AtlasLink& link = tag == kTagNatalAtlas ? read.ext.natalAtlas : read.ext.transitAtlas;
                const std::string fault = ReadLink(value, link);
                if (!fault.empty()) {
                    return damaged("entry " + Tag(tag) + " (the " +
                                   (tag == kTagNatalAtlas ? "birth" : "transit") + " place's atlas link) " +
                                   fault);
                }
                break;
            }
            default:
                // An unknown entry is kept whatever its high bits say; the bit for "needed to
                // read" merely adds its tag to the warning below.
                read.ext.unknown.push_back({tag, std::vector<std::uint8_t>(value.begin(), value.end())});
                if ((tag & kTagNeededToRead) != 0) unreadable.push_back(tag);
                break;
        }
    }
    // This is no fault: the entries read so far stay in ext and ignored stays false, unlike the
    // results of damaged().
    if (!unreadable.empty()) {
        std::string tags;
        for (const std::uint16_t t : unreadable) tags += (tags.empty() ? "" : ", ") + Tag(t);
        read.warning =
            "the chart holds what a newer version of QZ wrote and this version cannot read (entry " + tags +
            "); the chart may be computed differently here";
    }
    return read;
}

}  // namespace qz::chart
