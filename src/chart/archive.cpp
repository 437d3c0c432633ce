// Little-endian binary reader and writer of chart files.
#include "chart/archive.h"

#include <cstring>

#include "chart/cp1251.h"

namespace qz::chart {

namespace {

// An empty field name is dropped along with its space, so the message then starts with "at byte".
std::string DescribeProblem(const std::string& field, std::size_t offset, const std::string& what) {
    std::string s = field.empty() ? std::string() : field + " ";
    return s + "at byte " + std::to_string(offset) + ": " + what;
}

// Code page 1251 byte for a Unicode code point, '?' when the code page has none.
char ToCp1251(char32_t cp) {
    const std::string s = Cp1251FromCodePoint(cp);
    // A result that is not exactly one byte long counts as having no equivalent.
    return s.size() == 1 ? s[0] : '?';
}

}  // namespace

// The base class holds the composed message, while the three parts are kept as well for callers
// that want them separately.
ArchiveError::ArchiveError(const std::string& field, std::size_t offset, const std::string& what)
    : std::runtime_error(DescribeProblem(field, offset, what)),
      field_(field),
      offset_(offset),
      problem_(what) {}

Archive::Archive() : storing_(true) {}

Archive::Archive(std::span<const std::uint8_t> data) : storing_(false), data_(data) {}

void Archive::Fail(std::size_t offset, const std::string& what) const {
    throw ArchiveError(field_, offset, what);
}

const std::uint8_t* Archive::Take(std::size_t n) {
    // Comparing with what is left, rather than adding n to pos_, cannot overflow. A failed read
    // leaves pos_ where it was, and a storing archive has empty data_, so reads of one byte or
    // more throw there.
    if (n > Remaining()) {
        Fail(pos_, "the file ends early (" + std::to_string(n) + " bytes needed, " +
                       std::to_string(Remaining()) + " left)");
    }
    const std::uint8_t* p = data_.data() + pos_;
    pos_ += n;
    // The pointer goes into the caller's buffer and is valid only as long as that buffer.
    return p;
}

// --- writing ---------------------------------------------------------------------------------------------

void Archive::WriteByte(std::uint8_t v) {
    out_.push_back(v);
}

void Archive::WriteUInt16(std::uint16_t v) {
    // Shifting puts the low byte first whatever the byte order of the host: 0x1234 is stored as 34
    // 12.
    for (int i = 0; i < 2; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Archive::WriteUInt32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Archive::WriteUInt64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Archive::WriteInt32(std::int32_t v) {
    WriteUInt32(static_cast<std::uint32_t>(v));
}

void Archive::WriteFloat(float v) {
    std::uint32_t bits;
    // Copying the bit pattern keeps negative zero and NaN payloads, which a numeric conversion
    // would lose.
    std::memcpy(&bits, &v, sizeof bits);
    WriteUInt32(bits);
}

void Archive::WriteDouble(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    WriteUInt64(bits);
}

void Archive::WriteBytes(std::span<const std::uint8_t> bytes) {
    out_.insert(out_.end(), bytes.begin(), bytes.end());
}

void Archive::WriteText(const std::string& text) {
    const std::uint64_t n = text.size();
    if (n < 0xFF) {
        WriteByte(static_cast<std::uint8_t>(n));
    } else {
        WriteByte(0xFF);
        // 0xFFFE is excluded as well as 0xFFFF, because ReadLength takes it for the wide text
        // marker. A length of 65534 therefore goes out as FF FF FF FE FF 00 00.
        if (n < 0xFFFE) {
            WriteUInt16(static_cast<std::uint16_t>(n));
        } else {
            WriteUInt16(0xFFFF);
            if (n < 0xFFFFFFFFu) {
                WriteUInt32(static_cast<std::uint32_t>(n));
            } else {
                WriteUInt32(0xFFFFFFFFu);
                WriteUInt64(n);
            }
        }
    }
    out_.insert(out_.end(), text.begin(), text.end());
}

// --- reading ---------------------------------------------------------------------------------------------

std::uint8_t Archive::ReadByte() {
    return *Take(1);
}

std::uint16_t Archive::ReadUInt16() {
    const std::uint8_t* p = Take(2);
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Archive::ReadUInt32() {
    const std::uint8_t* p = Take(4);
    std::uint32_t v = 0;
    // Starts at the highest byte, so the first byte in the file ends up lowest.
    for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

std::uint64_t Archive::ReadUInt64() {
    const std::uint8_t* p = Take(8);
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

std::int32_t Archive::ReadInt32() {
    return static_cast<std::int32_t>(ReadUInt32());
}

float Archive::ReadFloat() {
    const std::uint32_t bits = ReadUInt32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

double Archive::ReadDouble() {
    const std::uint64_t bits = ReadUInt64();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

std::span<const std::uint8_t> Archive::ReadRest() {
    // A view of the caller's bytes, not a copy; empty when everything has been read.
    const std::span<const std::uint8_t> rest = data_.subspan(pos_);
    pos_ = data_.size();
    return rest;
}

std::uint64_t Archive::ReadLength(bool allowWide, bool& wide) {
    const std::uint8_t b = ReadByte();
    // An all-ones value means that the next larger count follows: FF 2C 01 gives 300.
    if (b < 0xFF) return b;
    std::uint16_t w = ReadUInt16();
    // Must be tested before the plain 16-bit case, which would accept the marker as a length. In
    // the second prefix allowWide is false, so 0xFFFE there is a real count of 65534 and the
    // recursion stops after one level.
    if (allowWide && w == 0xFFFE) {
        // Marker of a wide text: a second prefix of the same scheme follows, counting 16-bit units.
        wide = true;
        return ReadLength(false, wide);
    }
    if (w < 0xFFFF) return w;
    const std::uint32_t d = ReadUInt32();
    if (d < 0xFFFFFFFFu) return d;
    // Taken before the read so that the error points at the 64-bit count itself.
    const std::size_t at = pos_;
    const std::uint64_t q = ReadUInt64();
    if (q > kMaxTextLength) Fail(at, "text length " + std::to_string(q) + " is above 2147483647");
    return q;
}

std::string Archive::ReadText() {
    // Remembered so that an oversized length is reported at its prefix, not after it.
    const std::size_t start = pos_;
    bool wide = false;
    const std::uint64_t n = ReadLength(true, wide);
    // The length is checked against what is left before anything is allocated.
    const std::uint64_t bytes = wide ? 2 * n : n;
    if (bytes > Remaining()) {
        Fail(start, "text of " + std::to_string(n) + (wide ? " wide characters" : " characters") +
                        " is longer than the " + std::to_string(Remaining()) + " bytes left");
    }
    const std::uint8_t* p = Take(static_cast<std::size_t>(bytes));
    if (!wide) return std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n));

    std::string text;
    // An upper bound, since a surrogate pair takes two units but yields one character.
    text.reserve(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t u = static_cast<char32_t>(p[2 * i] | (p[2 * i + 1] << 8));
        // The test on i + 1 keeps a high surrogate in the last unit from reading beyond the text.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < n) {
            const char32_t lo = static_cast<char32_t>(p[2 * i + 2] | (p[2 * i + 3] << 8));
            if (lo >= 0xDC00 && lo < 0xE000) {
                ++i;
                // For example, D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                text += ToCp1251(0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                continue;
            }
        }
        // An unpaired surrogate becomes '?' and uses up one unit only, so the unit after it is
        // still converted on its own.
        text += (u >= 0xD800 && u < 0xE000) ? '?' : ToCp1251(u);
    }
    return text;
}

}  // namespace qz::chart
