/*
 * Sends log lines to a console and error reports to a remote endpoint. Both outputs are
 * replaceable functions kept, like the context values, in statics that live for the whole process.
 * The setters fill the context, and a report copies it at the moment of sending, so values set
 * later do not reach reports already sent.
 */
#include "core/utils/LogUtil.h"

#include <iostream>

#include "core/utils/ValueConvert.h"
#include "core/utils/ViewUtil.h"
#include "platform/codec/JsonText.h"

namespace dromly {

namespace {

LogUtil::Console& console() {
    // Created on first use, so it can be called during the start-up of other statics. While it is
    // empty, lines go to the error stream.
    static LogUtil::Console sink;
    return sink;
}

LogUtil::RemotePost& remotePost() {
    static LogUtil::RemotePost post;
    return post;
}

}  // namespace

void LogUtil::setConsole(Console sink) {
    console() = std::move(sink);
}

void LogUtil::setRemotePost(RemotePost post) {
    remotePost() = std::move(post);
}

bool LogUtil::hasRemotePost() {
    // Tells only whether a post function is set; sending also needs an endpoint.
    return static_cast<bool>(remotePost());
}

LogUtil::Context& LogUtil::context() {
    static Context values;
    return values;
}

void LogUtil::setIsMobile(bool isMobile) {
    context().isMobile = isMobile;
}
void LogUtil::setIsFirstRun(bool isFirstRun) {
    context().isFirstRun = isFirstRun;
}
void LogUtil::setVer(const std::string& ver) {
    context().ver = ver;
}
void LogUtil::setUserId(const std::string& userId) {
    context().userId = userId;
}

bool LogUtil::filtered(const std::string& json) {
    if (!REMOTE_ERRORS_FILTER)
        return false;
    for (const std::string& known : *REMOTE_ERRORS_FILTER) {
        // Matches a plain substring of the written JSON, so a known text must be given as it looks
        // after JSON escaping, for example with \" for a quote.
        if (json.find(known) != std::string::npos)
            return true;
    }
    return false;
}

void LogUtil::logRemotely(const platform::Value& report) {
    // Checked first, so no JSON is written when the report has nowhere to go.
    if (!REMOTE_LOGGING_ENDPOINT || !remotePost())
        return;
    std::string json = platform::JsonText::write(report);
    if (filtered(json))
        return;
    const Context& c = context();
    platform::Value form = platform::Value::object();
    // The report travels as JSON text inside a form field, not as a nested object; the platform
    // info below does the same.
    form["log"] = json;
    form["userId"] = c.userId;
    form["platform"] = ViewUtil::getPlatform(c.isMobile);
    form["platformInfo"] = platform::JsonText::write(ViewUtil::getPlatformInfo(c.isMobile));
    form["firstRun"] = c.isFirstRun ? "true" : "false";
    form["ver"] = c.ver;
    remotePost()(*REMOTE_LOGGING_ENDPOINT, form);
}

std::string LogUtil::text(const platform::Value& value) {
    return ValueConvert::textForm(value);
}

std::string LogUtil::numberText(double value) {
    return ValueConvert::numberText(value);
}

std::string LogUtil::join(const std::vector<std::string>& parts) {
    std::string line;
    // Empty parts keep their comma: "a", "" and "b" give "a,,b".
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
    // Reached only with the logging flag on, so the flag silences an installed sink too. A sink
    // replaces the error stream rather than adding to it.
    if (console()) {
        console()(line);
    } else {
        std::cerr << line << '\n';
    }
}

}  // namespace dromly
