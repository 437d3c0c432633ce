// The start-up of the command-line tool: qzchart json --new run as a user runs it, a process spawned and
// waited for, its output thrown away.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void BM_StartupJsonNew(benchmark::State& state) {
    char program[] = QZCHART_PATH;
    char json[] = "json", fresh[] = "--new";
    char* argv[] = {program, json, fresh, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program, &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start qzchart");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("qzchart failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_StartupJsonNew)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
