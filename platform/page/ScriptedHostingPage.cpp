/*
 * Records the game's calls and answers them from a table, while `invoke` plays the page's side by
 * running what the game registered.
 */
#include "platform/page/ScriptedHostingPage.h"

namespace platform {

bool ScriptedHostingPage::invoke(const std::string& name, const Value& argument) {
    auto it = _callbacks.find(name);
    if (it == _callbacks.end() || !it->second)
        return false;
    // A copy: the callback may register itself again.
    Callback callback = it->second;
    callback(argument);
    return true;
}

Value ScriptedHostingPage::call(const std::string& function, const Value& arguments) {
    // Recorded before the lookup, so a call with no result set is kept as well.
    _calls.push_back({function, arguments});
    auto it = _results.find(function);
    return it == _results.end() ? Value() : it->second;
}

void ScriptedHostingPage::addCallback(const std::string& name, Callback callback) {
    _callbacks[name] = std::move(callback);
}

}  // namespace platform
