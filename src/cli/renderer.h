// How qzchart reaches its page renderer: the separate program qzchart-render beside it, which alone
// links Qt.
#pragma once

#include <string>
#include <vector>

namespace qz::cli {

// The renderer's path: qzchart-render in the folder of the running program.
std::string RendererPath();

// Replaces this process by the renderer with the same arguments (those after the program name);
// returns only when it cannot be started, with the exit status after printing why.
int RunRenderer(const std::vector<std::string>& args);

}  // namespace qz::cli
