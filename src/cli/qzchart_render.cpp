// qzchart-render: the page renderer of qzchart, the one part of it that needs Qt. `qzchart render ...`
// runs it with its own arguments, so that the commands that draw nothing start without loading Qt.
#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "cli/options.h"
#include "cli/render_command.h"
#include "cli/translations.h"

int main(int argc, char** argv) {
    using namespace qz::cli;
    UseEnvironmentLanguage();
    const std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine cl;
    try {
        cl = ParseCommandLine(args);
    } catch (const UsageError& e) {
        return Fail(kExitUsage, qz::chart::Args(QZ_TR("qzchart", "%1 (see qzchart --help)"), {e.what()}));
    }
    if (cl.command != Command::Render)
        return Fail(kExitUsage, QZ_TR("qzchart", "qzchart-render only draws: qzchart render ..."));
    return RunRender(cl);
}
