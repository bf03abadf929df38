/*
 * Lets the game and the script of its web page call each other, with values crossing as JSON text.
 * A call to the page runs through `call` and `dromlyPageCall`, whose allocated answer `taken`
 * copies and frees before `valueOf` parses it. A call from the page enters at
 * `dromly_page_callback`, finds the object through `currentPage` and reaches the registered
 * callback in `invoke`.
 */
#include "platform/web/PageHostingPage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <iostream>

#include "platform/codec/JsonText.h"

namespace platform {

namespace {

PageHostingPage*& currentPage() {
    // The page object constructed last, or null; the C entry point has no other way to reach an
    // instance.
    static PageHostingPage* page = nullptr;
    return page;
}

// A JSON text from the page; null (with a line on standard error) when it
// is not one.
Value valueOf(const char* json, const std::string& what) {
    // No text is a normal answer, so it gives null without an error line.
    if (!json || !*json)
        return Value();
    auto parsed = JsonText::parse(json);
    if (!parsed) {
        std::cerr << "dromly: the page's " << what << " is not JSON: " << parsed.error() << "\n";
        return Value();
    }
    return parsed.value();
}

// Takes a text the page's script allocated.
std::string taken(char* text) {
    if (!text)
        return {};
    std::string out(text);
    std::free(text);
    return out;
}

}  // namespace

}  // namespace platform

// clang-format off
EM_JS(int, dromlyPageAvailable, (), {
    return typeof dromlyPage === 'object' && dromlyPage !== null && typeof dromlyPage.call === 'function';
});

// Returns 0 both when the page's function throws and when it returns undefined, so the game sees a
// null value in either case.
EM_JS(char*, dromlyPageCall, (const char* name, const char* arguments), {
    var result;
    try {
        result = dromlyPage.call(UTF8ToString(name), JSON.parse(UTF8ToString(arguments)));
    } catch (error) {
        console.error('dromly: the page failed in ' + UTF8ToString(name) + ': ' + error);
        return 0;
    }
    return result === undefined ? 0 : allocateUTF8(JSON.stringify(result));
});

// A repeated key keeps its last value: "?a=1&a=2" gives {"a":"2"}.
EM_JS(char*, dromlyPageQuery, (), {
    var parameters = {};
    new URLSearchParams(location.search).forEach(function(value, key) { parameters[key] = value; });
    return allocateUTF8(JSON.stringify(parameters));
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE int dromly_page_callback(const char* name, const char* argumentJson) {
    platform::PageHostingPage* page = platform::currentPage();
    // A missing argument becomes empty text, which `invoke` turns into a null value. The result is
    // 1 only when a callback was found and run.
    return page && page->invoke(name, argumentJson ? argumentJson : "") ? 1 : 0;
}

namespace platform {

PageHostingPage::PageHostingPage() {
    currentPage() = this;
}

PageHostingPage::~PageHostingPage() {
    // An older page destroyed after a newer one was made must not unhook the newer one.
    if (currentPage() == this)
        currentPage() = nullptr;
}

bool PageHostingPage::available() const {
    return dromlyPageAvailable() != 0;
}

Value PageHostingPage::call(const std::string& function, const Value& arguments) {
    // Without this check a missing `dromlyPage` would throw inside the script and log an error on
    // each call.
    if (!available())
        return Value();
    const std::string result = taken(dromlyPageCall(function.c_str(), JsonText::write(arguments).c_str()));
    return valueOf(result.c_str(), "answer to " + function);
}

void PageHostingPage::addCallback(const std::string& name, Callback callback) {
    // A second registration under the same name replaces the first.
    _callbacks[name] = std::move(callback);
}

bool PageHostingPage::invoke(const std::string& name, const std::string& argumentJson) {
    auto it = _callbacks.find(name);
    if (it == _callbacks.end()) {
        std::cerr << "dromly: the page called " << name << ", which the game does not offer\n";
        return false;
    }
    // A copy: the callback may register another under the same name.
    Callback callback = it->second;
    callback(valueOf(argumentJson.c_str(), name + " argument"));
    return true;
}

Value PageHostingPage::launchParameters() {
    return valueOf(taken(dromlyPageQuery()).c_str(), "address query");
}

}  // namespace platform
