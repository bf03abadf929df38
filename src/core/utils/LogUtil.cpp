#include "core/utils/LogUtil.h"

#include <iostream>

#include "core/utils/ValueConvert.h"

namespace dromly {

namespace {

LogUtil::Console& console() {
    static LogUtil::Console sink;
    return sink;
}

}  // namespace

void LogUtil::setConsole(Console sink) {
    console() = std::move(sink);
}

std::string LogUtil::text(const platform::Value& value) {
    return ValueConvert::textForm(value);
}

std::string LogUtil::numberText(double value) {
    return ValueConvert::numberText(value);
}

std::string LogUtil::join(const std::vector<std::string>& parts) {
    std::string line;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            line += ',';
        line += parts[i];
    }
    return line;
}

void LogUtil::writeLine(const std::string& line) {
    // This desktop build has no hosting page, so the browser console has no
    // bridge to reach and the switch changes nothing here.
    if (!DEBUG_CONSOLE_LOGGING)
        return;
    if (console()) {
        console()(line);
    } else {
        std::cerr << line << '\n';
    }
}

}  // namespace dromly
