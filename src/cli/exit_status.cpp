// qzchart's error line.
#include "cli/exit_status.h"

#include <cstdio>

#include "chart/cp1251.h"
#include "chart/translate.h"

namespace qz::cli {

namespace {

// A file name or a value may hold line breaks, escape sequences or bytes that are no UTF-8: the
// message stays one line, and nothing in it reaches the terminal as a control. Line breaks and tabs show
// as \n, \r and \t, other control characters and stray bytes as \xHH, the C1 controls as \u0080..\u009F.
std::string OneLine(const std::string& message) {
    std::string line;
    const auto hex = [&line](const char* format, unsigned v) {
        char buf[8];
        std::snprintf(buf, sizeof buf, format, v);
        line += buf;
    };
    for (std::size_t i = 0; i < message.size();) {
        const auto b = static_cast<unsigned char>(message[i]);
        if (b == '\n' || b == '\r' || b == '\t') {
            line += b == '\n' ? "\\n" : b == '\r' ? "\\r" : "\\t";
            ++i;
            continue;
        }
        if (b < 0x20 || b == 0x7F) {
            hex("\\x%02X", b);
            ++i;
            continue;
        }
        if (b < 0x80) {
            line += static_cast<char>(b);
            ++i;
            continue;
        }
        std::size_t next = i;
        const char32_t cp = chart::DecodeUtf8(message, next);
        const bool valid = cp != 0xFFFD || message.compare(i, 3, "\xEF\xBF\xBD") == 0;
        if (!valid) {
            hex("\\x%02X", b);
            ++i;
        } else if (cp >= 0x80 && cp < 0xA0) {
            hex("\\u%04X", static_cast<unsigned>(cp));
            i = next;
        } else {
            line.append(message, i, next - i);
            i = next;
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
    if (message.empty()) return;
    const std::string line = chart::Args(QZ_TR("qzchart", "warning: %1"), {OneLine(message)});
    std::fprintf(stderr, "qzchart: %s\n", line.c_str());
}

void Note(const std::string& message) {
    const std::string line = chart::Args(QZ_TR("qzchart", "note: %1"), {OneLine(message)});
    std::fprintf(stderr, "qzchart: %s\n", line.c_str());
}

}  // namespace qz::cli
