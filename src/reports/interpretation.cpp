// Reading and marking up sections of the interpretation library.
#include "reports/interpretation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "chart/file_io.h"
#include "chart/translate.h"

namespace qz::reports {

namespace {

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ExecutableFolder() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string path(buf, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Replaces every non-overlapping occurrence of what, left to right, in one pass.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    for (;;) {
        const size_t hit = text.find(what, pos);
        if (hit == std::string::npos) break;
        out.append(text, pos, hit - pos);
        out += with;
        pos = hit + what.size();
    }
    out.append(text, pos, std::string::npos);
    text.swap(out);
}

unsigned OpenErrorCause(int err) {
    switch (err) {
        case ENOENT:
            return 2;  // no such file
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return 3;  // bad path
        case EACCES:
        case EPERM:
        case EISDIR:
            return 5;  // access denied
        default:
            return 0;
    }
}

// The most bytes a library file may have: the largest holds 200 KB. Anything larger is no library file
// (a device such as /dev/zero, a file that grows) and is not read.
constexpr std::uint64_t kLibraryFileMaxBytes = 16u << 20;

// Reads a file in text mode: a carriage return before a line feed is dropped, and a NUL, which stands
// for no character in a text, too. A FIFO or a device is never read from (nor waited for).
bool ReadText(const std::string& path, std::string& text, int& err) {
    std::vector<std::uint8_t> raw;
    std::string why;
    if (!chart::ReadRegularFile(path, kLibraryFileMaxBytes, QZ_TR_NOOP("ChartFile", "library file"), raw, why,
                                &err))
        return false;
    text.clear();
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        if (raw[i] == 0) continue;
        text += static_cast<char>(raw[i]);
    }
    return true;
}

// The decimal number after '#', blanks skipped; 0 when there is none.
long HeaderNumber(const std::string& header) {
    return std::strtol(header.c_str() + 1, nullptr, 10);
}

std::string TrimSpaces(const std::string& s) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return std::string();
    const size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

}  // namespace

std::string LibraryFolder() {
    if (const char* env = std::getenv("QZ_INT_DIR"); env && *env) return env;
    const std::string exe = ExecutableFolder();
    const std::string beside = exe + "/INT";
    if (IsDirectory(beside)) return beside;
    // An installed tree moved as a whole: <prefix>/bin/qz next to <prefix>/share/qz/INT.
    const std::string shared = exe + "/../share/qz/INT";
    if (IsDirectory(shared)) return shared;
#ifdef QZ_INSTALLED_INT_DIR
    if (IsDirectory(QZ_INSTALLED_INT_DIR)) return QZ_INSTALLED_INT_DIR;
#endif
    return beside;
}

std::string LibraryPath(const std::string& relativeName) {
    // The reports name files as "INT\name"; the library folder stands for the "INT" part.
    std::string rest = relativeName;
    for (char& c : rest)
        if (c == '\\') c = '/';
    if (rest.rfind("INT/", 0) == 0) rest.erase(0, 4);
    return LibraryFolder() + "/" + rest;
}

std::string ReadInterpretation(const std::string& relativeName, int section, int mode) {
    const std::string path = LibraryPath(relativeName);
    std::string text;
    int err = 0;
    if (!ReadText(path, text, err)) {
        char line[1024];
        std::snprintf(line, sizeof line, "Can't open file %s, error = %u!!!\r\n", relativeName.c_str(),
                      OpenErrorCause(err));
        return line;
    }

    // Scan: a body runs up to the next '#', a header from that '#' to the end of its line. The body of
    // the section found begins with the line feed that ends its header.
    std::string header, body;
    bool found = false;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t hash = text.find('#', pos);
        if (hash == std::string::npos) break;
        size_t eol = text.find('\n', hash);
        if (eol == std::string::npos) eol = text.size();
        header.assign(text, hash, eol - hash);
        pos = eol;
        if (HeaderNumber(header) == section) {
            const size_t next = text.find('#', pos);
            body.assign(text, pos, (next == std::string::npos ? text.size() : next) - pos);
            found = true;
            break;
        }
    }
    if (!found) {
        char line[1024];
        std::snprintf(line, sizeof line, "Can't find section %d in file %s!!!\r\n", section,
                      relativeName.c_str());
        return line;
    }

    const std::string title = TrimSpaces(header.size() > 4 ? header.substr(4) : std::string());
    static const char* const kOpen[] = {"",       "",     "\\section{", "\\subsection{", "\\subsubsection{",
                                        "{\\bf ", "<h1>", "<h2>",       "<h3>",          "<b>"};
    static const char* const kClose[] = {"", "", "}", "}", "}", "}", "</h1>", "</h2>", "</h3>", "</b>"};
    std::string out;
    if (mode == ShowPath) {
        out = path + "\n\n" + title;
    } else if (mode >= 0 && mode <= HtmlBold) {
        out = std::string(kOpen[mode]) + title + kClose[mode];
    } else {
        out = title;
    }
    if (mode == PlainUpper) {
        for (char& c : out) {
            const unsigned char u = static_cast<unsigned char>(c);
            if (u >= 'a' && u <= 'z') c = static_cast<char>(u - 32);
            // The Cyrillic small letters of code page 1251 (0xE0..0xFF, and 0xB8 for yo).
            else if (u >= 0xE0)
                c = static_cast<char>(u - 32);
            else if (u == 0xB8)
                c = static_cast<char>(0xA8);
        }
    }
    out += "\n\n";
    out += body;

    const bool html = mode >= HtmlH1 && mode <= HtmlBold;
    ReplaceAll(out, "\n\n", "@@");
    ReplaceAll(out, "\n", " ");
    ReplaceAll(out, "@@", html ? "\r\n\r\n<p>" : "\r\n\r\n");
    ReplaceAll(out, "  ", " ");
    out = TrimSpaces(out);
    ReplaceAll(out, "\r\n\r\n ", "\r\n\r\n");
    return out;
}

}  // namespace qz::reports
