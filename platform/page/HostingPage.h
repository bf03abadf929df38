#pragma once

#include <functional>
#include <string>

#include "platform/value/Value.h"

namespace platform {

// The web page that hosts the game in the browser build: functions of the
// page the game may call, callbacks the page may call back, and the
// runtime's cross-domain permissions. Only the browser build has one.
class HostingPage {
public:
    using Callback = std::function<void(const Value& argument)>;

    virtual ~HostingPage() = default;

    // False where the game does not run inside a page.
    virtual bool available() const = 0;
    // The game was loaded from another domain than the page's.
    virtual bool remoteSandbox() const = 0;
    // Calls a function of the page with the arguments (an array); its result,
    // null when it gives none.
    virtual Value call(const std::string& function, const Value& arguments = Value::array()) = 0;
    // Lets the page call `name`; a later registration of the name replaces it.
    virtual void addCallback(const std::string& name, Callback callback) = 0;
    // Lets pages of that domain script the game.
    virtual void allowDomain(const std::string& domain) = 0;
    // Registers a cross-domain permission file with the runtime.
    virtual void loadPolicyFile(const std::string& url) = 0;
};

}  // namespace platform
