// Running a program of the build as a user runs it: a scratch folder of the test process, the program
// with its arguments, environment and standard input, and what it printed and returned.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qz::testing {

struct Outcome {
    int status = -1;  // the exit status, -1 when killed by a signal
    std::string out, err;
};

inline std::string Slurp(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// One word for sh, whatever it holds.
inline std::string ShellQuote(const std::string& word) {
    std::string q = "'";
    for (const char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

namespace detail {
inline std::filesystem::path MakeScratch() {
    const std::filesystem::path p =
        std::filesystem::temp_directory_path() / ("qz_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    struct Cleanup : ::testing::Environment {
        explicit Cleanup(std::filesystem::path dir) : dir_(std::move(dir)) {}
        void TearDown() override { std::filesystem::remove_all(dir_); }
        std::filesystem::path dir_;
    };
    ::testing::AddGlobalTestEnvironment(new Cleanup(p));
    return p;
}
}  // namespace detail

// The test process's own folder under the temporary folder, made at first use and removed when the
// tests end.
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path dir = detail::MakeScratch();
    return dir;
}

// A shell command line (the test's own words only) with `input` on standard input.
inline Outcome RunShell(const std::string& command, const std::string& input = "") {
    const std::filesystem::path in = Scratch() / "stdin", out = Scratch() / "stdout",
                                err = Scratch() / "stderr";
    WriteFile(in, input);
    // Appended piece by piece: GCC 12 warns falsely on chained operator+ of strings.
    std::string cmd = "(";
    cmd += command;
    cmd += ") <";
    cmd += ShellQuote(in.string());
    cmd += " >";
    cmd += ShellQuote(out.string());
    cmd += " 2>";
    cmd += ShellQuote(err.string());
    const int raw = std::system(cmd.c_str());
    Outcome o;
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    o.out = Slurp(out);
    o.err = Slurp(err);
    return o;
}

// `program` with its arguments; `env` names variables to set for it ("LANG=ru_RU.UTF-8") and, as
// "-u NAME", ones to remove.
inline Outcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::string>& env = {}, const std::string& input = "") {
    std::string cmd;
    if (!env.empty()) {
        cmd = "env";
        for (const std::string& e : env) {
            cmd += ' ';
            cmd += e.rfind("-u ", 0) == 0 ? "-u " + ShellQuote(e.substr(3)) : ShellQuote(e);
        }
        cmd += ' ';
    }
    cmd += ShellQuote(program);
    for (const std::string& a : args) {
        cmd += ' ';
        cmd += ShellQuote(a);
    }
    return RunShell(cmd, input);
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace qz::testing
