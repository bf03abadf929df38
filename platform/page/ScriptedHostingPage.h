#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/page/HostingPage.h"

namespace platform {

// A hosting page driven by hand: it keeps every call the game makes and
// calls the game back when asked, as the page's own script would.
class ScriptedHostingPage : public HostingPage {
public:
    struct Call {
        std::string function;
        Value arguments;
    };

    void setRemoteSandbox(bool remote) { _remote = remote; }
    // What the page answers to a function; null for any other.
    void setResult(const std::string& function, Value result) { _results[function] = std::move(result); }

    const std::vector<Call>& calls() const { return _calls; }
    const std::vector<std::string>& allowedDomains() const { return _domains; }
    const std::vector<std::string>& policyFiles() const { return _policyFiles; }
    bool hasCallback(const std::string& name) const { return _callbacks.count(name) > 0; }
    // The page calls the game back; false when the game registered no such
    // callback.
    bool invoke(const std::string& name, const Value& argument);

    bool available() const override { return true; }
    bool remoteSandbox() const override { return _remote; }
    Value call(const std::string& function, const Value& arguments = Value::array()) override;
    void addCallback(const std::string& name, Callback callback) override;
    void allowDomain(const std::string& domain) override { _domains.push_back(domain); }
    void loadPolicyFile(const std::string& url) override { _policyFiles.push_back(url); }

private:
    bool _remote = false;
    std::vector<Call> _calls;
    std::map<std::string, Value> _results;
    std::map<std::string, Callback> _callbacks;
    std::vector<std::string> _domains;
    std::vector<std::string> _policyFiles;
};

}  // namespace platform
