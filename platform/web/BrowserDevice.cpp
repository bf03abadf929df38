/*
 * Adapts DesktopDevice to a web page through small JavaScript functions, replacing its network
 * check, user agent and way of opening links.
 */
#include "platform/web/BrowserDevice.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

// clang-format off
EM_JS(int, dromlyBrowserOnline, (), {
    return typeof navigator === 'undefined' || navigator.onLine !== false;
});

// The string is allocated on the module's heap, and the caller must free it.
EM_JS(char*, dromlyUserAgent, (), {
    return allocateUTF8(typeof navigator === 'undefined' ? '' : navigator.userAgent);
});

// A blocked pop-up gives null and so 0. Clearing opener denies the new page a handle on this one.
EM_JS(int, dromlyOpenLink, (const char* url), {
    var opened = window.open(UTF8ToString(url), '_blank');
    if (opened === null)
        return 0;
    opened.opener = null;
    return 1;
});
// clang-format on

namespace platform {

BrowserDevice::BrowserDevice() : DesktopDevice(browserOnline) {}

DeviceFacts BrowserDevice::facts() const {
    DeviceFacts facts = DesktopDevice::facts();
    char* agent = dromlyUserAgent();
    facts.userAgent = agent ? agent : "";
    std::free(agent);
    return facts;
}

bool BrowserDevice::browserOnline() {
    return dromlyBrowserOnline() != 0;
}

bool BrowserDevice::launch(const std::string& url) {
    return dromlyOpenLink(url.c_str()) != 0;
}

}  // namespace platform
