// qzchart render: chart pages drawn to PNG, PDF or SVG files without a display.
#pragma once

#include <span>
#include <string>

namespace qz::cli {

// Runs `qzchart render ...` with the arguments after "render". Returns the exit
// status: 0 success, 1 a file could not be read or written, 2 a bad command
// line (the message is printed to stderr).
int RunRender(std::span<const std::string> args);

}  // namespace qz::cli
