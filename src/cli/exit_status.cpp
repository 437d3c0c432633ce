// qzchart's error line.
#include "cli/exit_status.h"

#include <cstdio>

namespace qz::cli {

namespace {

// A file name or a value may hold a line break; the message stays one line all the same.
std::string OneLine(const std::string& message) {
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
    return line;
}

}  // namespace

int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "qzchart: %s\n", OneLine(message).c_str());
    return status;
}

void Warn(const std::string& message) {
    if (!message.empty()) std::fprintf(stderr, "qzchart: warning: %s\n", OneLine(message).c_str());
}

void Note(const std::string& message) {
    std::fprintf(stderr, "qzchart: note: %s\n", OneLine(message).c_str());
}

}  // namespace qz::cli
