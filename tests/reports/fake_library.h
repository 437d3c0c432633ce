// A throw-away interpretation library for the report tests: a folder of its own under the temporary
// directory, which the library reader finds through QZ_INT_DIR for as long as the object lives.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <system_error>

namespace qz::reports::testing {

class FakeLibrary {
  public:
    // `name` tells the tests' folders apart; the process id keeps parallel runs apart.
    explicit FakeLibrary(const std::string& name)
        : dir_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
        ::setenv("QZ_INT_DIR", dir_.c_str(), 1);
    }
    ~FakeLibrary() {
        ::unsetenv("QZ_INT_DIR");
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    FakeLibrary(const FakeLibrary&) = delete;
    FakeLibrary& operator=(const FakeLibrary&) = delete;

    std::filesystem::path Path(const std::string& file) const { return dir_ / file; }

    void Write(const std::string& file, const std::string& text) const {
        std::ofstream(Path(file), std::ios::binary) << text;
    }
    void Remove(const std::string& file) const { std::filesystem::remove(Path(file)); }

    // <stem>.txt for every stem, its sections first..last each titled with the file and its number
    // ("mo-za 13") over the body ".", so that a test reads which sections a report took, in order.
    void WriteNumbered(std::span<const char* const> stems, int first, int last) const {
        for (const char* stem : stems) {
            std::string text = "Library\n";
            for (int n = first; n <= last; ++n) {
                char header[64];
                std::snprintf(header, sizeof header, "#%3d %s %d\n.\n\n", n, stem, n);
                text += header;
            }
            Write(std::string(stem) + ".txt", text);
        }
    }

  private:
    std::filesystem::path dir_;
};

}  // namespace qz::reports::testing
