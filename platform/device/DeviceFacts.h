#pragma once

#include <string>

namespace platform {

// What the runtime and the device say about themselves. The desktop reads the
// real machine; tests fill the record by hand to stand for any device.
struct DeviceFacts {
    // The runtime's description of the operating system, e.g. "Linux 6.1.0-18-amd64"
    // or "iPhone OS 14.4 iPhone12,1".
    std::string osDescription;

    // The device description of the native extension; `deviceDescriptionAvailable`
    // is false where the extension is missing or fails.
    bool deviceDescriptionAvailable = true;
    std::string systemName;
    std::string manufacturer;
    std::string model;
    std::string deviceName;

    int screenWidthPixels = 0;
    int screenHeightPixels = 0;
    double dotsPerInch = 0;

    std::string runtimeVersion;
    std::string playerType;
    bool debugRuntime = false;

    // The hosting page's user-agent text; empty where there is no page bridge.
    bool pageBridgeAvailable = false;
    std::string userAgent;
};

// The facts of the machine this program runs on.
DeviceFacts readDesktopDeviceFacts();

}  // namespace platform
