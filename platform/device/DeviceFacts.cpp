#include "platform/device/DeviceFacts.h"

#include <sys/utsname.h>

namespace platform {

DeviceFacts readDesktopDeviceFacts() {
    DeviceFacts facts;
    utsname name{};
    if (uname(&name) == 0) {
        facts.osDescription = std::string(name.sysname) + " " + name.release + " " + name.machine;
        facts.systemName = name.sysname;
        facts.deviceName = name.nodename;
    }
    facts.manufacturer = "Desktop";
    facts.model = "PC";
    facts.runtimeVersion = "1.0";
    facts.playerType = "Desktop";
    return facts;
}

}  // namespace platform
