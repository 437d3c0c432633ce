// qzchart's error line.
#include "cli/exit_status.h"

#include <cstdio>

namespace qz::cli {

int Fail(int status, const std::string& message) {
    // A file name or a value may hold a line break; the message stays one line all the same.
    std::string line;
    for (const char c : message) {
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else {
            line += c;
        }
    }
    std::fprintf(stderr, "qzchart: %s\n", line.c_str());
    return status;
}

}  // namespace qz::cli
