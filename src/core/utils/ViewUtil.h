#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/utils/TouchActions.h"
#include "core/vos/DeviceInfoVO.h"
#include "platform/device/DeviceFacts.h"
#include "platform/display/FragmentFilter.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Texture.h"
#include "platform/value/Value.h"

namespace platform {
class DisplayObject;
class Image;
class Juggler;
class MovieClip;
class TextField;
class Timeline;
class Tween;
}  // namespace platform

namespace dromly {

class TextStyle;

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

    // The clock clips are played on by playAndDispose; the shell sets it to
    // the stage's. Tweens run on AlignUtil::TWEENER.
    static inline platform::Juggler* JUGGLER = nullptr;

    // An empty, untouchable, auto-scaling text field of that box and look;
    // the filters (a glow, a shadow) become its native filters.
    static std::shared_ptr<platform::TextField> createTextField(const std::string& font, double size,
                                                                uint32_t color, int32_t width, int32_t height,
                                                                platform::FragmentFilterList filters = {},
                                                                const std::string& align = "center",
                                                                bool bold = false, double alpha = 1);
    static std::shared_ptr<platform::TextField> createTextFieldFromStyle(const TextStyle& style);

    // Plays the clip once from its first frame, then stops, removes and
    // disposes it, and only then calls back.
    static void playAndDispose(const std::shared_ptr<platform::MovieClip>& clip,
                               std::function<void()> onComplete = {});
    // Tweens that replace the object's running ones. At the end the object is
    // removed and disposed, or (destroy false) hidden.
    static std::shared_ptr<platform::Tween> fade(platform::DisplayObject* object, double duration = 0.3,
                                                 bool destroy = true);
    static std::shared_ptr<platform::Tween> shrink(platform::DisplayObject* object, double duration = 0.3,
                                                   bool destroy = true);
    // Hop, wiggle, settle; repeats -1 is for ever.
    static std::shared_ptr<platform::Timeline> jiggle(platform::DisplayObject* object, double speed = 1,
                                                      int steps = 3, int repeats = -1,
                                                      double repeatDelay = 1);
    static void reset(platform::DisplayObject* object);
    // Desaturates the object fully through a colour-matrix filter that
    // replaces its filter: at once, or over `time` seconds.
    static void greyOut(platform::DisplayObject* object, double time = 0);

    static void addTouchAction(platform::DisplayObject* object, const std::optional<TouchActions>& actions,
                               bool handCursor = true, bool clearPrevious = true);
    // Every touch listener of the object goes, also those others attached.
    static void clearTouchActions(platform::DisplayObject* object);

    static platform::Point toPoint(const platform::Value* record);
    static platform::Rectangle toRectangle(const platform::Value* record);
    static void position(platform::DisplayObject* object, const platform::Value* record,
                         const std::optional<platform::Point>& offset = std::nullopt);

    // An untouchable arrow at the point, bobbing along its own direction;
    // the caller adds it to the display.
    static std::shared_ptr<platform::Image> showArrow(
        platform::TexturePtr texture, const platform::Point& point, double angle = 0, double scale = 1,
        double legDuration = 0.3, double displacement = 20,
        const std::optional<platform::Point>& pivot = std::nullopt);

private:
    // A field of a layout record as a coordinate; 0 when it is missing.
    static float coordinate(const platform::Value& record, const char* name);
    static platform::DeviceFacts facts();
    static std::string browserOf(const std::string& userAgent);
};

}  // namespace dromly
