#pragma once

#include <map>
#include <string>

#include "platform/page/HostingPage.h"

namespace platform {

// The page around the game in the browser: its script offers the object
// `dromlyPage` (web/dromly-page.js) with `call(name, arguments)` for the
// functions the game calls; the page calls the game back through
// `Module.dromlyCallback(name, argument)`. Values cross as JSON text.
class PageHostingPage : public HostingPage {
public:
    PageHostingPage();
    ~PageHostingPage() override;

    bool available() const override;
    // The page and the game come from the same origin.
    bool remoteSandbox() const override { return false; }
    Value call(const std::string& function, const Value& arguments = Value::array()) override;
    void addCallback(const std::string& name, Callback callback) override;
    // The browser's own cross-origin rules apply; there is nothing to grant.
    void allowDomain(const std::string&) override {}
    void loadPolicyFile(const std::string&) override {}

    // The page's call of a callback; false when the game registered none.
    bool invoke(const std::string& name, const std::string& argumentJson);

    // The page's launch parameters: the query of its address as an object of texts.
    static Value launchParameters();

private:
    std::map<std::string, Callback> _callbacks;
};

}  // namespace platform
