// Little-endian binary reader and writer over a byte buffer, the stream that chart files are made of.
// Reading past the end of the data, or a text length longer than what is left, throws ArchiveError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace qz::chart {

// A format error while reading: the byte offset where the read began and the field being read.
class ArchiveError : public std::runtime_error {
  public:
    ArchiveError(const std::string& field, std::size_t offset, const std::string& what);
    const std::string& Field() const { return field_; }
    std::size_t Offset() const { return offset_; }
    const std::string& Problem() const { return problem_; }

  private:
    std::string field_;
    std::size_t offset_;
    std::string problem_;
};

class Archive {
  public:
    // An archive for storing: the written bytes accumulate in Bytes().
    Archive();
    // An archive for loading the given bytes; they must outlive the archive.
    explicit Archive(std::span<const std::uint8_t> data);

    bool IsStoring() const { return storing_; }
    bool IsLoading() const { return !storing_; }

    // Names the field being read or written, for error messages.
    void SetField(const char* name) { field_ = name; }
    const char* Field() const { return field_; }

    // Loading: bytes consumed so far and bytes left.
    std::size_t Offset() const { return pos_; }
    std::size_t Remaining() const { return data_.size() - pos_; }

    // Storing: everything written so far.
    const std::vector<std::uint8_t>& Bytes() const { return out_; }

    void WriteByte(std::uint8_t v);
    void WriteUInt16(std::uint16_t v);
    void WriteInt32(std::int32_t v);
    void WriteUInt32(std::uint32_t v);
    void WriteUInt64(std::uint64_t v);
    void WriteFloat(float v);
    void WriteDouble(double v);
    void WriteBytes(std::span<const std::uint8_t> bytes);
    // An 8-bit text with its length prefix: 1 byte below 255, then 0xFF + 16 bits below 65534, then
    // 0xFF 0xFFFF + 32 bits below 0xFFFFFFFF, else 0xFF 0xFFFF 0xFFFFFFFF + 64 bits.
    void WriteText(const std::string& text);

    std::uint8_t ReadByte();
    std::uint16_t ReadUInt16();
    std::int32_t ReadInt32();
    std::uint32_t ReadUInt32();
    std::uint64_t ReadUInt64();
    float ReadFloat();
    double ReadDouble();
    // An 8-bit text, or a wide text (0xFF 0xFFFE marker, then a second prefix counting UTF-16LE
    // units) converted to code page 1251 with '?' for what the code page cannot hold.
    std::string ReadText();
    // Everything not read yet; the archive is then at its end.
    std::span<const std::uint8_t> ReadRest();

    // Longest text length a file may declare.
    static constexpr std::uint64_t kMaxTextLength = 2147483647u;

  private:
    [[noreturn]] void Fail(std::size_t offset, const std::string& what) const;
    const std::uint8_t* Take(std::size_t n);
    // Length prefix of the narrow scheme; wide is set when the 0xFFFE marker was met (first level only).
    std::uint64_t ReadLength(bool allowWide, bool& wide);

    bool storing_;
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    std::vector<std::uint8_t> out_;
    const char* field_ = "";
};

}  // namespace qz::chart
