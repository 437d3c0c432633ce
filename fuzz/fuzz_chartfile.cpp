// libFuzzer target of the chart file reader: any bytes either load or fail with an ArchiveError that
// points inside the data; what loads is written again and reads back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "chart/archive.h"
#include "chart/chartfile.h"
#include "chart/qzdoc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qz::chart;
    static const std::vector<std::uint8_t> untouched = StoreChart(CQZDoc{});
    CQZDoc doc;
    try {
        LoadChartInput(std::span(data, size), doc);
    } catch (const ArchiveError& e) {
        // A failed load names a place inside the data and leaves the record as it was.
        if (e.Offset() > size || e.Field().empty() || StoreChart(doc) != untouched) std::abort();
        return 0;
    }
    const std::vector<std::uint8_t> written = StoreChart(doc);
    CQZDoc again;
    LoadChartInput(written, again);
    if (StoreChart(again) != written) std::abort();
    return 0;
}
