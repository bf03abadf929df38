#pragma once

#include <functional>
#include <string>

#include "core/vos/DeviceInfoVO.h"
#include "platform/device/DeviceFacts.h"
#include "platform/value/Value.h"

namespace dromly {

// The platform and device the application runs on, and (with the display
// helpers) small view conveniences. The platform code goes to the server, the
// error reports and the analytics.
class ViewUtil {
public:
    static inline double PHONE_DIAGONAL_THRESHOLD_INCHES = 6;
    static inline const std::string PHONE = "phone";
    static inline const std::string TABLET = "tablet";
    static inline const std::string FACEBOOK_SYSTEM = "FB";
    static inline const std::string IOS_SYSTEM = "iOS";
    static inline const std::string ANDROID_SYSTEM = "Android";
    static inline const std::string AMAZON_SYSTEM = "Amazon";
    static inline const std::string OTHER_SYSTEM = "OtherOS";
    static inline const std::string APPLE_SYSTEM = "Apple";
    // When non-empty, a mobile build reports "Amazon" whatever the device.
    static inline std::string PLATFORM_FORCED;

    using FactsSource = std::function<platform::DeviceFacts()>;
    // Where the device facts come from: the shell sets the device at start;
    // by default the desktop this runs on. An empty source restores that.
    static void setDeviceFactsSource(FactsSource source);
    // Fixed facts, as a test or a bot stands for a particular device.
    static void setDeviceFacts(const platform::DeviceFacts& facts);

    // "phone" under a diagonal of 6 inches, "tablet" from there up.
    static std::string getMobileDeviceType(double fullScreenWidth, double fullScreenHeight);
    static std::string getPlatform(bool mobile = true);
    // A new record; empty texts when the device cannot describe itself.
    static DeviceInfoVO getMobileDeviceInfo(bool mobile = true);
    // {platform, model, brand, manufacturer, os, browser, runtime}, all texts.
    static platform::Value getPlatformInfo(bool mobile = true);

private:
    static platform::DeviceFacts facts();
    static std::string browserOf(const std::string& userAgent);
};

}  // namespace dromly
