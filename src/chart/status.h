// The status line: the computation reports its one-line summary here; the desktop program (or a
// tool) installs a sink that shows it. Without a sink messages are dropped.
#pragma once

#include <functional>
#include <string>

namespace qz::chart {

// Installs the sink (one for the process); an empty function removes it.
void SetStatusSink(std::function<void(const std::string&)> sink);

// Whether a sink is installed (lets callers skip building a message nobody sees).
bool HasStatusSink();

// Passes a message to the sink, if any.
void SetStatusMessage(const std::string& message);

}  // namespace qz::chart
