#pragma once

#include "platform/device/DesktopDevice.h"

namespace platform {

// The browser as a device: the desktop's window events and facts, the
// browser's own word on the network (navigator.onLine), links opened in a
// new tab, and no process to end (the page stays; the loop stops).
class BrowserDevice : public DesktopDevice {
public:
    BrowserDevice();

    // The desktop's facts with the browser's user agent.
    DeviceFacts facts() const override;

    static bool browserOnline();

protected:
    bool launch(const std::string& url) override;
};

}  // namespace platform
