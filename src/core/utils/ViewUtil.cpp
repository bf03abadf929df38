#include "core/utils/ViewUtil.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace dromly {

namespace {

ViewUtil::FactsSource& factsSource() {
    static ViewUtil::FactsSource source;
    return source;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> result;
    std::string current;
    for (char c : text) {
        if (c == ' ') {
            result.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    result.push_back(current);
    return result;
}

}  // namespace

void ViewUtil::setDeviceFactsSource(FactsSource source) {
    factsSource() = std::move(source);
}

void ViewUtil::setDeviceFacts(const platform::DeviceFacts& facts) {
    factsSource() = [facts] { return facts; };
}

platform::DeviceFacts ViewUtil::facts() {
    const FactsSource& source = factsSource();
    try {
        if (source)
            return source();
        // Reading the desktop asks the display; once per run is enough.
        static const platform::DeviceFacts desktop = platform::readDesktopDeviceFacts();
        return desktop;
    } catch (...) {
        // A device that cannot describe itself answers with empty facts.
        platform::DeviceFacts none;
        none.deviceDescriptionAvailable = false;
        return none;
    }
}

std::string ViewUtil::getMobileDeviceType(double fullScreenWidth, double fullScreenHeight) {
    double dotsPerInch = facts().dotsPerInch;
    double widthInches = fullScreenWidth / dotsPerInch;
    double heightInches = fullScreenHeight / dotsPerInch;
    double diagonal = std::sqrt(widthInches * widthInches + heightInches * heightInches);
    return diagonal < PHONE_DIAGONAL_THRESHOLD_INCHES ? PHONE : TABLET;
}

std::string ViewUtil::getPlatform(bool mobile) {
    if (!mobile)
        return FACEBOOK_SYSTEM;
    if (!PLATFORM_FORCED.empty())
        return AMAZON_SYSTEM;
    const std::string os = facts().osDescription;
    if (os.find("iPhone") != std::string::npos)
        return IOS_SYSTEM;
    if (os.find("Linux") != std::string::npos)
        return ANDROID_SYSTEM;
    return OTHER_SYSTEM;
}

DeviceInfoVO ViewUtil::getMobileDeviceInfo(bool) {
    DeviceInfoVO info;
    info.fillByCM(facts());
    return info;
}

std::string ViewUtil::browserOf(const std::string& userAgent) {
    struct Browser {
        const char* token;
        const char* name;
    };
    static const Browser BROWSERS[] = {{"Chrome", "Chrome"},
                                       {"Firefox", "Firefox"},
                                       {"Safari", "Safari"},
                                       {"MSIE", "Internet Explorer"},
                                       {"Opera", "Opera"}};
    for (const Browser& browser : BROWSERS) {
        size_t at = userAgent.find(browser.token);
        if (at == std::string::npos)
            continue;
        // The version follows the token after one separator ("Chrome/120.0").
        size_t from = std::min(userAgent.size(), at + std::string(browser.token).size() + 1);
        size_t end = userAgent.find(' ', from);
        return std::string(browser.name) + " " +
               userAgent.substr(from, end == std::string::npos ? end : end - from);
    }
    return "";
}

platform::Value ViewUtil::getPlatformInfo(bool mobile) {
    const platform::DeviceFacts device = facts();
    platform::Value info = {
        {"platform", getPlatform(mobile)},
        {"model", ""},
        {"brand", ""},
        {"manufacturer", ""},
        {"os", ""},
        {"browser", ""},
        {"runtime", device.runtimeVersion + " " + device.playerType + (device.debugRuntime ? " Debug" : "")}};
    const std::string platformCode = info["platform"];
    if (platformCode == IOS_SYSTEM) {
        std::vector<std::string> parts = words(device.osDescription);
        std::string version;
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            if (parts[i] == "OS") {
                version = parts[i + 1];
                break;
            }
        }
        info["os"] = "iOS " + version;
        info["model"] = parts.back();
        info["manufacturer"] = APPLE_SYSTEM;
        info["brand"] = APPLE_SYSTEM;
    } else if (platformCode == ANDROID_SYSTEM) {
        DeviceInfoVO deviceInfo = getMobileDeviceInfo(mobile);
        info["manufacturer"] = deviceInfo.manufacturer();
        info["model"] = deviceInfo.model();
        info["brand"] = ANDROID_SYSTEM;
        info["os"] = ANDROID_SYSTEM;
    } else if (platformCode == FACEBOOK_SYSTEM && device.pageBridgeAvailable) {
        info["browser"] = browserOf(device.userAgent);
        info["os"] = device.osDescription;
    }
    return info;
}

}  // namespace dromly
