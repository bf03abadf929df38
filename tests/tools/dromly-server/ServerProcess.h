#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/service/ServiceCaller.h"
#include "platform/codec/JsonText.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/value/Value.h"

namespace servertest {

inline const std::string SERVER = std::string(DROMLY_BINARY_DIR) + "/tools/dromly-server";
inline const std::string GAME_DATA = std::string(DROMLY_BINARY_DIR) + "/data/mobileData.bin";

// The real server as its own process on a loopback port: started with
// `--port 0` (or a given port), its address read from the line it prints.
class ServerProcess {
public:
    ServerProcess(std::string database, std::vector<std::string> options = {},
                  std::map<std::string, std::string> environment = {})
        : _database(std::move(database)),
          _options(std::move(options)),
          _environment(std::move(environment)) {}
    ~ServerProcess() { stop(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // False when the server did not come up; the port is kept for a restart.
    bool start(int port = 0) {
        int out[2];
        if (pipe(out) != 0)
            return false;
        std::vector<std::string> args = {SERVER, "--port", std::to_string(port), "--db", _database};
        args.insert(args.end(), _options.begin(), _options.end());
        _pid = fork();
        if (_pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            int log = _logFile.empty() ? open("/dev/null", O_WRONLY)
                                       : open(_logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            dup2(log, STDERR_FILENO);
            close(out[0]);
            for (const auto& [name, value] : _environment)
                setenv(name.c_str(), value.c_str(), 1);
            std::vector<char*> argv;
            for (auto& arg : args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        std::string line = readLine(out[0]);
        close(out[0]);
        auto at = line.rfind(':');
        if (line.find("listening on") == std::string::npos || at == std::string::npos)
            return false;
        _port = std::stoi(line.substr(at + 1));
        return true;
    }

    // Standard error goes to this file (appended) from the next start on,
    // instead of nowhere.
    void logTo(std::string file) { _logFile = std::move(file); }

    // SIGTERM, the way scripts/play ends it.
    void stop() { end(SIGTERM); }
    // Dies at once, mid-request or not.
    void kill9() { end(SIGKILL); }
    bool running() const { return _pid > 0; }
    // The options of the next start.
    void setOptions(std::vector<std::string> options) { _options = std::move(options); }
    void setEnvironment(std::map<std::string, std::string> environment) {
        _environment = std::move(environment);
    }

    int port() const { return _port; }
    std::string url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }
    const std::string& database() const { return _database; }

private:
    void end(int signal) {
        if (_pid <= 0)
            return;
        kill(_pid, signal);
        int status = 0;
        waitpid(_pid, &status, 0);
        _pid = -1;
    }

    static std::string readLine(int fd) {
        std::string line;
        char c = 0;
        for (;;) {
            pollfd waiting{fd, POLLIN, 0};
            if (::poll(&waiting, 1, 10000) <= 0 || read(fd, &c, 1) != 1 || c == '\n')
                return line;
            line += c;
        }
    }

    std::string _database;
    std::vector<std::string> _options;
    std::map<std::string, std::string> _environment;
    std::string _logFile;
    pid_t _pid = -1;
    int _port = 0;
};

// Rows of the server's database, read the way an engineer would with the
// sqlite3 shell; every column as text.
inline std::vector<std::vector<std::string>> rows(const std::string& database, const std::string& sql) {
    std::vector<std::vector<std::string>> found;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return found;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto* text = sqlite3_column_text(statement, i);
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
            found.push_back(std::move(row));
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return found;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs the client until `done` holds; waits on the sockets, never sleeps.
inline void runUntil(platform::CurlHttpClient& client, const std::function<bool()>& done) {
    for (int i = 0; i < 300 && !done(); ++i)
        client.wait(100);
}

// The caller's switches back to what a mobile start gives.
inline void resetCaller() {
    using dromly::ServiceCaller;
    ServiceCaller::API_PATH.clear();
    ServiceCaller::KEY.clear();
    ServiceCaller::CIPHER_KEY.clear();
    ServiceCaller::USE_SIGNATURE = false;
    ServiceCaller::USE_MESSAGE_ID = false;
    ServiceCaller::USE_CIPHER = false;
    ServiceCaller::BATCH_ENDPOINT = "processCalls";
    ServiceCaller::setHttpClient(nullptr);
    ServiceCaller::clearProtectedParams();
}

}  // namespace servertest
