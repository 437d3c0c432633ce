// The process-wide status sink.
#include "chart/status.h"

#include <utility>

namespace qz::chart {

namespace {
// One callback for the whole process, replaced whole by each install and run synchronously inside
// the reporting call; empty means no sink.
std::function<void(const std::string&)> tSink;
}

void SetStatusSink(std::function<void(const std::string&)> sink) {
    tSink = std::move(sink);
}

bool HasStatusSink() {
    return static_cast<bool>(tSink);
}

void SetStatusMessage(const std::string& message) {
    if (tSink) tSink(message);
}

}  // namespace qz::chart
