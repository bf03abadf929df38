#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/FileText.h"

namespace dromly::testing {

// The exit code of a shell command, -1 where it did not exit by itself.
inline int shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a run of the `dromly` binary left: its exit code and what it wrote.
struct BinaryRun {
    int code = -1;
    std::string out;
    std::string err;
};

// A program of the build (the game, the level runner) with these arguments,
// with no display and no sound card; what it writes is kept in files in
// `folder`.
inline BinaryRun runProgram(const std::filesystem::path& program, const std::string& arguments,
                            const std::filesystem::path& folder) {
    const std::filesystem::path out = folder / "stdout.txt", err = folder / "stderr.txt";
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
        program.string() + "' " + arguments + " >'" + out.string() + "' 2>'" + err.string() + "'";
    BinaryRun run;
    run.code = shell(command);
    run.out = slurp(out);
    run.err = slurp(err);
    return run;
}

// The `dromly` binary.
inline BinaryRun runDromly(const std::string& arguments, const std::filesystem::path& folder) {
    return runProgram(std::filesystem::path(DROMLY_BINARY_DIR) / "app" / "dromly", arguments, folder);
}

}  // namespace dromly::testing
