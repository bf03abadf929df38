#include "platform/device/DeviceFacts.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace platform {

namespace {

// What a desktop without a readable display is taken to be: a common monitor.
constexpr int DEFAULT_SCREEN_WIDTH = 1920;
constexpr int DEFAULT_SCREEN_HEIGHT = 1080;
constexpr double DEFAULT_DPI = 96;
constexpr const char* DESKTOP_MANUFACTURER = "Android";

std::string firstLineOf(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
        line.pop_back();
    return line;
}

bool hasRealDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy"))
        return false;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// The size and density of the first display, when one can be asked.
void readDisplay(DeviceFacts& facts) {
    if (!hasRealDisplay() && !SDL_WasInit(SDL_INIT_VIDEO))
        return;
    bool startedHere = false;
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        startedHere = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetNumVideoDisplays() > 0) {
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
            facts.screenWidthPixels = mode.w;
            facts.screenHeightPixels = mode.h;
        }
        float diagonal = 0, horizontal = 0, vertical = 0;
        if (SDL_GetDisplayDPI(0, &diagonal, &horizontal, &vertical) == 0 && diagonal > 0) {
            facts.dotsPerInch = diagonal;
        }
    }
    if (startedHere)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

DeviceFacts readDesktopDeviceFacts() {
    DeviceFacts facts;
    utsname name{};
    if (uname(&name) == 0) {
        facts.osDescription = std::string(name.sysname) + " " + name.release + " " + name.machine;
        facts.systemName = name.sysname;
        facts.deviceName = name.nodename;
    }
    // The desktop stands in for an Android phone (its system reads as
    // Android too), and the device service names that maker the way a
    // phone's does: the platform switches of the game follow from it.
    facts.manufacturer = DESKTOP_MANUFACTURER;
    facts.model = firstLineOf("/sys/class/dmi/id/product_name");
    if (facts.model.empty())
        facts.model = "PC";

    facts.screenWidthPixels = DEFAULT_SCREEN_WIDTH;
    facts.screenHeightPixels = DEFAULT_SCREEN_HEIGHT;
    facts.dotsPerInch = DEFAULT_DPI;
    readDisplay(facts);

    SDL_version linked{};
    SDL_GetVersion(&linked);
    facts.runtimeVersion = std::to_string(linked.major) + "." + std::to_string(linked.minor) + "." +
                           std::to_string(linked.patch);
    facts.playerType = "Desktop";
    return facts;
}

}  // namespace platform
