#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/ConcreteTexture.h"

// The X connection, as Xlib declares it (its header is kept out of the
// game's: its macros clash with the game's names).
struct _XDisplay;

namespace dromly::testing {

// A program of its own started with arguments and extra environment, its
// standard error (and output) into a file; ended with SIGTERM, then SIGKILL.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() { stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool start(const std::vector<std::string>& args, const std::map<std::string, std::string>& environment,
               const std::string& logFile, int keepOpen = -1) {
        _pid = fork();
        if (_pid < 0)
            return false;
        if (_pid == 0) {
            const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
            for (int fd = 3; fd < 256; ++fd)
                if (fd != keepOpen)
                    close(fd);
            for (const auto& [name, value] : environment)
                setenv(name.c_str(), value.c_str(), 1);
            std::vector<char*> argv;
            std::vector<std::string> copy = args;
            for (auto& arg : copy)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        return true;
    }
    pid_t pid() const { return _pid; }
    // Whether it still runs; its exit code is kept once it has ended.
    bool running() {
        if (_pid <= 0)
            return false;
        int status = 0;
        if (waitpid(_pid, &status, WNOHANG) != _pid)
            return true;
        _code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        _pid = -1;
        return false;
    }
    std::optional<int> code() const { return _code; }
    void stop() {
        if (!running())
            return;
        kill(_pid, SIGTERM);
        for (int i = 0; i < 50 && running(); ++i)
            usleep(100 * 1000);
        if (running()) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
            _pid = -1;
        }
    }

private:
    pid_t _pid = -1;
    std::optional<int> _code;
};

// An X server of its own in memory (Xvfb), on the first free display
// number, with a connection to read its windows' pixels back. Where none can
// start, `reason` says why.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::string& logFile);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool ok() const { return _display != nullptr; }
    const std::string& reason() const { return _reason; }
    // ":1", as DISPLAY names it.
    const std::string& name() const { return _name; }

    // The window's pixels as the screen shows them; none when it cannot be read.
    std::optional<platform::ConcreteTexture::Pixels> grab(unsigned long window);

private:
    ChildProcess _server;
    std::string _name;
    std::string _reason;
    ::_XDisplay* _display = nullptr;
};

}  // namespace dromly::testing
