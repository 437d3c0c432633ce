// Starting qzchart-render: execv of the file beside the running program, with the arguments as they
// came (no shell, so no argument is ever read as a command).
#include "cli/renderer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "chart/translate.h"
#include "cli/exit_status.h"

namespace qz::cli {

std::string RendererPath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path dir = ec ? std::filesystem::path(".") : self.parent_path();
    return (dir / "qzchart-render").string();
}

int RunRenderer(const std::vector<std::string>& args) {
    const std::string path = RendererPath();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    return Fail(kExitFile,
                chart::Args(QZ_TR("qzchart", "render: cannot run %1: %2"), {path, std::strerror(errno)}));
}

}  // namespace qz::cli
