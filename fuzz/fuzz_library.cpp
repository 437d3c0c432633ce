// libFuzzer target of the interpretation library reader: any bytes as a library file give, for every
// section asked for and every markup mode, either the section's text or the reader's one error line,
// without a crash, a leak or a hang.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "reports/interpretation.h"

namespace {

std::filesystem::path g_folder;

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_folder = std::filesystem::temp_directory_path() / ("qz_fuzz_library_" + std::to_string(::getpid()));
    std::filesystem::create_directories(g_folder);
    ::setenv("QZ_INT_DIR", g_folder.c_str(), 1);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream file(g_folder / "fuzz.txt", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // The section the first byte names, and a few the library uses everywhere.
    const int first = size > 0 ? data[0] : 0;
    for (const int section : {first, 1, 13, 99}) {
        for (int mode = 0; mode <= qz::reports::ShowPath; ++mode) {
            const std::string text = qz::reports::ReadInterpretation("INT\\fuzz.txt", section, mode);
            // A section's text never holds a NUL: the reader drops them.
            Check(text.find('\0') == std::string::npos);
        }
    }
    return 0;
}
