#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value/Value.h"

namespace dromly {

// The game's console line: every argument as text, joined by commas without
// blanks. There are no levels; whoever reads the console filters by content.
class LogUtil {
public:
    using Console = std::function<void(const std::string& line)>;

    static inline bool DEBUG_CONSOLE_LOGGING = true;
    // Also hands the line to the hosting page's console, where there is one.
    static inline bool BROWSER_CONSOLE_LOGGING = false;

    template <class... Args>
    static void log(const Args&... args) {
        std::vector<std::string> parts;
        (parts.push_back(text(args)), ...);
        writeLine(join(parts));
    }

    // Where console lines go; an empty function restores standard error.
    static void setConsole(Console console);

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
    static std::string numberText(double value);
    static std::string join(const std::vector<std::string>& parts);
    static void writeLine(const std::string& line);
};

}  // namespace dromly
