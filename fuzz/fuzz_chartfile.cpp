// libFuzzer target of the chart file reader: any bytes either load or fail with an ArchiveError that
// points inside the data; what loads is written again and reads back to the same bytes, without a
// warning. The same bytes also go in as the entries of an extension block whose length and checksum are
// made right, so that the fuzzer reaches the entry reader behind the checksum.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "chart/archive.h"
#include "chart/chartfile.h"
#include "chart/extension.h"
#include "chart/qzdoc.h"

namespace {

using namespace qz::chart;

void Check(bool ok) {
    if (!ok) std::abort();
}

void LoadWholeFile(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::uint8_t> untouched = StoreChart(CQZDoc{});
    CQZDoc doc;
    try {
        LoadChartInput(std::span(data, size), doc);
    } catch (const ArchiveError& e) {
        // A failed load names a place inside the data and leaves the record as it was.
        Check(e.Offset() <= size && !e.Field().empty() && StoreChart(doc) == untouched);
        return;
    }
    // Whatever the block held or lacked, what this version writes it reads again without a word.
    const std::vector<std::uint8_t> written = StoreChart(doc);
    CQZDoc again;
    const std::string warning = LoadChartInput(written, again);
    Check(StoreChart(again) == written);
    // Only entries of a newer version that change the reading are worth a warning on a file written here.
    bool unreadable = false;
    for (const ExtensionEntry& e : again.m_extension.unknown) unreadable |= (e.tag & kTagNeededToRead) != 0;
    Check(warning.empty() != unreadable);
}

void DecodeEntries(const std::uint8_t* data, std::size_t size) {
    if (size > kExtensionMaxBytes - kExtensionMinBytes) return;
    std::vector<std::uint8_t> block(kExtensionMagic.begin(), kExtensionMagic.end());
    const std::size_t total = kExtensionMinBytes + size;
    const std::uint8_t header[6] = {kExtensionVersion & 0xFF,
                                    kExtensionVersion >> 8,
                                    static_cast<std::uint8_t>(total),
                                    static_cast<std::uint8_t>(total >> 8),
                                    static_cast<std::uint8_t>(total >> 16),
                                    static_cast<std::uint8_t>(total >> 24)};
    block.insert(block.end(), header, header + 6);
    block.insert(block.end(), data, data + size);
    const std::uint32_t crc = Crc32(block);
    for (int i = 0; i < 4; ++i) block.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));

    const ExtensionRead read = DecodeExtension(block);
    if (read.ignored) {
        Check(read.ext == ChartExtension{} && !read.warning.empty());
        return;
    }
    // Written again, the entries read back the same, with the same warning.
    const std::vector<std::uint8_t> encoded = EncodeExtension(read.ext);
    Check(encoded.size() <= block.size());
    const ExtensionRead back = DecodeExtension(encoded);
    Check(!back.ignored && back.ext == read.ext && back.warning == read.warning);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LoadWholeFile(data, size);
    DecodeEntries(data, size);
    return 0;
}
