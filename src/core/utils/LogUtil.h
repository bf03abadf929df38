#pragma once

#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value/Value.h"

namespace dromly {

// The game's console line: every argument as text, joined by commas without
// blanks. There are no levels; whoever reads the console filters by content.
// Also the remote error log: reports posted to the endpoint the server names
// at each start, with who and where they came from, unless the filter list
// from the game data says the error is a known one.
class LogUtil {
public:
    using Console = std::function<void(const std::string& line)>;
    // Sends one report form to the logging endpoint, outcome ignored.
    using RemotePost = std::function<void(const std::string& url, const platform::Value& form)>;

    static inline bool DEBUG_CONSOLE_LOGGING = true;
    // Also hands the line to the hosting page's console, where there is one.
    static inline bool BROWSER_CONSOLE_LOGGING = false;
    // Absent until a start-up reply names it; without it nothing is posted.
    static inline std::optional<std::string> REMOTE_LOGGING_ENDPOINT;
    // A report whose JSON text contains any of these is not posted.
    static inline std::optional<std::vector<std::string>> REMOTE_ERRORS_FILTER;

    template <class... Args>
    static void log(const Args&... args) {
        std::vector<std::string> parts;
        (parts.push_back(text(args)), ...);
        writeLine(join(parts));
    }

    // Where console lines go; an empty function restores standard error.
    static void setConsole(Console console);

    // Posts the report object; the outcome is not awaited nor retried.
    static void logRemotely(const platform::Value& report);
    // The way out to the server: the shell hands reports to its server
    // caller while it lives. Without one, reports are dropped.
    static void setRemotePost(RemotePost post);
    static bool hasRemotePost();
    // The report context.
    static void setIsMobile(bool isMobile);
    static void setIsFirstRun(bool isFirstRun);
    static void setVer(const std::string& ver);
    static void setUserId(const std::string& userId);

    static std::string text(const std::string& value) { return value; }
    static std::string text(std::string_view value) { return std::string(value); }
    static std::string text(const char* value) { return value ? value : "null"; }
    static std::string text(bool value) { return value ? "true" : "false"; }
    static std::string text(const platform::Value& value);
    template <std::integral T>
    static std::string text(T value) {
        return std::to_string(value);
    }
    template <std::floating_point T>
    static std::string text(T value) {
        return numberText(static_cast<double>(value));
    }

private:
    struct Context {
        bool isMobile = false;
        bool isFirstRun = false;
        std::string ver;
        std::string userId;
    };
    static Context& context();
    static bool filtered(const std::string& json);

    static std::string numberText(double value);
    static std::string join(const std::vector<std::string>& parts);
    static void writeLine(const std::string& line);
};

}  // namespace dromly
