// qzchart render: chart pages drawn to PNG, PDF or SVG files without a display.
#pragma once

#include "cli/options.h"

namespace qz::cli {

// Runs `qzchart render ...` for a parsed command line. Returns the exit status: 0 success, 1 a file
// could not be read or written (the message is printed to stderr).
int RunRender(const CommandLine& cl);

}  // namespace qz::cli
