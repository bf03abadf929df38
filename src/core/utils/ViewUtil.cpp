/*
 * Answers what device and platform the program runs on, and creates, animates and wires up display
 * objects. The device half goes through facts(), which asks a replaceable source and falls back to
 * the desktop's own description. The animation half needs two shared pointers set beforehand,
 * AlignUtil::TWEENER and JUGGLER; without them the calls log and return, or go straight to a still
 * result. Display objects are passed as bare pointers, and null is accepted and ignored. Record
 * fields used for placing objects are read through coordinate, which turns absent ones into 0.
 */
#include "core/utils/ViewUtil.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "core/utils/MathUtil.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/RandomSource.h"
#include "core/utils/ValueConvert.h"
#include "core/vos/TextStyle.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tweener.h"

namespace dromly {

namespace {

// Held in a function so that it is built on first use, whichever static initialiser asks first. It
// starts empty, which makes facts() describe the desktop.
ViewUtil::FactsSource& factsSource() {
    static ViewUtil::FactsSource source;
    return source;
}

// Two spaces in a row give an empty word. The last word is added even when it is empty, so the
// result has at least one element and back() may be called on it.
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

// The source is asked again on each call of facts(), so its answers may change over time. An empty
// function brings the desktop description back.
void ViewUtil::setDeviceFactsSource(FactsSource source) {
    factsSource() = std::move(source);
}

// Stores a copy, so later changes to the caller's facts have no effect.
void ViewUtil::setDeviceFacts(const platform::DeviceFacts& facts) {
    factsSource() = [facts] { return facts; };
}

// If reading the desktop throws, the static stays uninitialised and the next call tries again.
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

// Pixels divided by dots per inch give inches: 1080 by 1920 at 480 is 2.25 by 4, a diagonal of
// about 4.6. A diagonal equal to the threshold counts as a tablet, and so does the infinite one
// that a density of 0 produces.
std::string ViewUtil::getMobileDeviceType(double fullScreenWidth, double fullScreenHeight) {
    double dotsPerInch = facts().dotsPerInch;
    double widthInches = fullScreenWidth / dotsPerInch;
    double heightInches = fullScreenHeight / dotsPerInch;
    double diagonal = std::sqrt(widthInches * widthInches + heightInches * heightInches);
    return diagonal < PHONE_DIAGONAL_THRESHOLD_INCHES ? PHONE : TABLET;
}

// The checks run from strongest to weakest: not mobile, then a forced platform, then the system's
// own description. Any non-empty PLATFORM_FORCED gives AMAZON_SYSTEM, whatever its text.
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
    // The order decides. Chrome also names Safari in its user agent, so "Chrome" has to be tried
    // before "Safari".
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
        // "Chrome/120.0 Safari" gives "Chrome 120.0": the version runs to the next space, or to
        // the end when there is none.
        return std::string(browser.name) + " " +
               userAgent.substr(from, end == std::string::npos ? end : end - from);
    }
    return "";
}

// The record starts with all its keys, so readers find each one whatever the platform; the
// branches fill in what theirs can tell. Platforms without a branch keep the empty texts.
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
        // The word after "OS" is the version. Stopping one word early makes sure there is one;
        // without a match the version stays empty.
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            if (parts[i] == "OS") {
                version = parts[i + 1];
                break;
            }
        }
        info["os"] = "iOS " + version;
        // The last word of the description is taken as the model.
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

namespace dromly {

namespace {

using platform::DisplayObject;
using platform::TweenProperty;

// Pairs a getter and a setter of the object under one name, with the value the tween is to reach.
TweenProperty propertyOf(DisplayObject& object, const char* name, float (DisplayObject::*get)() const,
                         void (DisplayObject::*set)(float), double value) {
    return TweenProperty::of(object, name, get, set, value);
}

// Tweens of a display object are known by its DisplayObject address.
platform::Tweener* tweenerFor(DisplayObject* object, const char* operation) {
    if (!object)
        return nullptr;
    if (!AlignUtil::TWEENER)
        LogUtil::log("ViewUtil", operation, "no tweener");
    return AlignUtil::TWEENER;
}

// Actions left unset are skipped, and missing parameters arrive as an empty list.
void call(const TouchActions::Action& action, const std::optional<TouchActions::Arguments>& arguments) {
    if (action)
        action(arguments.value_or(TouchActions::Arguments()));
}

}  // namespace

// The field starts without text, which the caller sets later. It takes no touches, so a label does
// not catch those meant for other objects.
std::shared_ptr<platform::TextField> ViewUtil::createTextField(const std::string& font, double size,
                                                               uint32_t color, int32_t width, int32_t height,
                                                               platform::FragmentFilterList filters,
                                                               const std::string& align, bool bold,
                                                               double alpha) {
    auto field = std::make_shared<platform::TextField>(static_cast<float>(width), static_cast<float>(height),
                                                       "", font, static_cast<float>(size), color, bold);
    field->setHAlign(align);
    field->setNativeFilters(std::move(filters));
    field->setAlpha(static_cast<float>(alpha));
    field->setAutoScale(true);
    field->setTouchable(false);
    return field;
}

std::shared_ptr<platform::TextField> ViewUtil::createTextFieldFromStyle(const TextStyle& style) {
    auto field = std::make_shared<platform::TextField>(
        static_cast<float>(style.width), static_cast<float>(style.height), "", style.font,
        static_cast<float>(style.size), style.color, style.bold);
    TextStyle::applyStyle(*field, style);
    // Comes after applyStyle, so the field ends up untouchable whatever the style sets.
    field->setTouchable(false);
    return field;
}

// Plays the clip from its first frame and cleans it up when it reports completion. When the clip
// or the juggler is missing it returns at once, and onComplete is not called.
void ViewUtil::playAndDispose(const std::shared_ptr<platform::MovieClip>& clip,
                              std::function<void()> onComplete) {
    if (!clip)
        return;
    if (!JUGGLER) {
        LogUtil::log("ViewUtil", "playAndDispose", "no juggler");
        return;
    }
    // Remembered for the listener, so the clip leaves the juggler it was added to even if JUGGLER
    // is changed in the meantime. That juggler has to outlive the playback.
    platform::Juggler* juggler = JUGGLER;
    JUGGLER->add(clip);
    clip->setCurrentFrame(0);
    clip->play();
    // The listener keeps the clip alive until it has played; disposing drops
    // the listener and with it that hold.
    clip->addEventListener(
        platform::Event::COMPLETE,
        platform::EventListener([clip, juggler, onComplete = std::move(onComplete)](platform::Event&) {
            // Disposing drops this listener along with its captures, so the clip and the callback
            // are copied to locals first. The callback runs last, when the clip is already off the
            // stage and disposed.
            auto keep = clip;
            auto done = onComplete;
            keep->stop();
            juggler->remove(keep.get());
            keep->removeFromParent(true);
            keep->dispose();
            if (done)
                done();
        }));
}

// Runs alpha down to 0. A null result means that no tween was started and the object is as it was,
// even with destroy set.
std::shared_ptr<platform::Tween> ViewUtil::fade(DisplayObject* object, double duration, bool destroy) {
    platform::Tweener* tweener = tweenerFor(object, "fade");
    if (!tweener)
        return nullptr;
    // A tween still running on the object would write to it at the same time as the new one.
    tweener->killTweensOf(object);
    platform::TweenVars vars;
    vars.onComplete = [object, destroy] {
        if (destroy) {
            object->removeFromParent(true);
            object->dispose();
        } else {
            // A kept object gets its alpha back while it is being hidden, so setVisible(true) is
            // enough to show it again.
            object->setAlpha(1);
            object->setVisible(false);
        }
    };
    return tweener->to(*object, duration,
                       {propertyOf(*object, "alpha", &DisplayObject::alpha, &DisplayObject::setAlpha, 0)},
                       std::move(vars));
}

// A null result means that nothing was started. A kept object ends hidden at scale 0, so showing
// it again takes a new scale as well as setVisible(true).
std::shared_ptr<platform::Tween> ViewUtil::shrink(DisplayObject* object, double duration, bool destroy) {
    platform::Tweener* tweener = tweenerFor(object, "shrink");
    if (!tweener)
        return nullptr;
    tweener->killTweensOf(object);
    // Scaling works about the pivot, so the pivot has to be set before the tween starts.
    AlignUtil::pivotCenter(object, true);
    platform::TweenVars vars;
    // This ease first moves a little the other way, so the object swells slightly before it
    // shrinks.
    vars.ease = &platform::Easing::backIn;
    vars.onComplete = [object, destroy] {
        // The ease may end a hair off zero.
        object->setScale(0);
        if (destroy) {
            object->removeFromParent(true);
            object->dispose();
        } else {
            object->setVisible(false);
        }
    };
    return tweener->to(*object, duration,
                       {propertyOf(*object, "scaleX", &DisplayObject::scaleX, &DisplayObject::setScaleX, 0),
                        propertyOf(*object, "scaleY", &DisplayObject::scaleY, &DisplayObject::setScaleY, 0)},
                       std::move(vars));
}

// One round lifts the object by 10, tilts it left and right steps times and brings it back. The
// durations add up to (0.4 + 0.2 * steps) / speed, so 3 steps at speed 2 take 0.5.
std::shared_ptr<platform::Timeline> ViewUtil::jiggle(DisplayObject* object, double speed, int steps,
                                                     int repeats, double repeatDelay) {
    platform::Tweener* tweener = tweenerFor(object, "jiggle");
    // The durations are divided by speed, so 0 and negative values are refused.
    if (!tweener || speed <= 0)
        return nullptr;
    tweener->killTweensOf(object);
    AlignUtil::pivotCenter(object, true);
    // Read after the pivot is set, since that step may move the object; the last tween returns to
    // these values.
    const double startY = object->y();
    const double startRotation = object->rotation();
    // 15 degrees, in radians.
    const double tilt = MathUtil::PI / 12;
    platform::TweenVars vars;
    // A random start keeps objects that are set off together from jiggling in step.
    vars.delay = RandomSource::random();
    vars.repeat = repeats;
    vars.repeatDelay = repeatDelay;
    // The steps work on a bare pointer, so the timeline is tied to the lifetime of the object.
    vars.owner = object->lifetime();
    auto timeline = tweener->timeline(std::move(vars));
    const DisplayObject* target = object;
    auto y = [object](double value) {
        return propertyOf(*object, "y", &DisplayObject::y, &DisplayObject::setY, value);
    };
    auto rotation = [object](double value) {
        return propertyOf(*object, "rotation", &DisplayObject::rotation, &DisplayObject::setRotation, value);
    };
    timeline->to(target, 0.2 / speed, {y(startY - 10)});
    for (int i = 0; i < steps; ++i) {
        timeline->to(target, 0.1 / speed, {rotation(-tilt)});
        timeline->to(target, 0.1 / speed, {rotation(tilt)});
    }
    timeline->to(target, 0.2 / speed, {y(startY), rotation(startRotation)});
    return timeline;
}

// Puts back the transform and alpha alone. Visibility, filter, touch listeners and running tweens
// stay as they are.
void ViewUtil::reset(DisplayObject* object) {
    if (!object)
        return;
    object->setRotation(0);
    object->setScale(1);
    object->setPivotX(0);
    object->setPivotY(0);
    object->setX(0);
    object->setY(0);
    object->setAlpha(1);
}

// Replaces the object's filter with a new one and takes the saturation to -1, at once or over
// time. Without a tweener the object turns grey at once. Other tweens of the object keep running.
void ViewUtil::greyOut(DisplayObject* object, double time) {
    if (!object)
        return;
    auto filter = std::make_shared<platform::ColorMatrixFilter>();
    object->setFilter(filter);
    if (time == 0) {
        filter->adjustSaturation(-1);
        return;
    }
    platform::Tweener* tweener = tweenerFor(object, "greyOut");
    if (!tweener) {
        filter->adjustSaturation(-1);
        return;
    }
    // The saturation is tweened as a number of its own and applied afresh on
    // every update, so the steps never pile up in the matrix.
    auto saturation = std::make_shared<double>(0);
    TweenProperty property{"saturation",
                           [saturation] { return *saturation; },
                           [saturation](double v) { *saturation = v; },
                           -1,
                           {}};
    platform::TweenVars vars;
    vars.onUpdate = [filter, saturation] {
        filter->reset();
        filter->adjustSaturation(static_cast<float>(*saturation));
    };
    tweener->to(*object, time, {std::move(property)}, std::move(vars));
}

void ViewUtil::addTouchAction(DisplayObject* object, const std::optional<TouchActions>& actions,
                              bool handCursor, bool clearPrevious) {
    if (!object || !actions)
        return;
    // Has to come before the hand cursor is set, because clearing switches the cursor off. Without
    // clearing, earlier listeners stay and are called as well.
    if (clearPrevious)
        clearTouchActions(object);
    object->setUseHandCursor(handCursor);
    // The listener holds its own copy of the actions but a bare pointer to the object, hence the
    // object's lifetime as its last argument.
    object->addEventListener(platform::TouchEvent::TOUCH,
                             platform::EventListener(
                                 [object, actions = *actions](platform::Event& event) {
                                     auto* touchEvent = dynamic_cast<platform::TouchEvent*>(&event);
                                     if (!touchEvent)
                                         return;
                                     std::optional<platform::Touch> touch = touchEvent->getTouch(*object);
                                     // An event without a touch on this object means that the
                                     // pointer has left it.
                                     if (!touch) {
                                         call(actions.onRollOut, actions.onRollOutParams);
                                         return;
                                     }
                                     switch (touch->phase()) {
                                         case platform::TouchPhase::Began:
                                             call(actions.onPress, actions.onPressParams);
                                             break;
                                         case platform::TouchPhase::Ended:
                                             call(actions.onRelease, actions.onReleaseParams);
                                             break;
                                         case platform::TouchPhase::Moved:
                                             call(actions.onMove, actions.onMoveParams);
                                             break;
                                         case platform::TouchPhase::Hover:
                                             call(actions.onRollOver, actions.onRollOverParams);
                                             break;
                                         case platform::TouchPhase::Stationary:
                                             break;
                                     }
                                 },
                                 object->lifetime()));
}

// Removes all touch listeners of the object, also those that were not added by addTouchAction.
void ViewUtil::clearTouchActions(DisplayObject* object) {
    if (!object)
        return;
    object->setUseHandCursor(false);
    object->removeEventListeners(platform::TouchEvent::TOUCH);
}

// A missing record gives a default point, and a missing field gives 0.
platform::Point ViewUtil::toPoint(const platform::Value* record) {
    if (!record)
        return {};
    return {coordinate(*record, "x"), coordinate(*record, "y")};
}

platform::Rectangle ViewUtil::toRectangle(const platform::Value* record) {
    if (!record)
        return {};
    return {coordinate(*record, "x"), coordinate(*record, "y"), coordinate(*record, "width"),
            coordinate(*record, "height")};
}

// Fields that are absent leave the object's coordinate alone, unlike in toPoint. The offset is
// added afterwards to whatever the coordinate then is: an object at x 50 with a record holding
// just y 20 and an offset of 5, 5 ends at 55, 25. Without a record the offset is ignored too.
void ViewUtil::position(DisplayObject* object, const platform::Value* record,
                        const std::optional<platform::Point>& offset) {
    if (!object || !record)
        return;
    if (ObjectUtil::presentField(*record, "x"))
        object->setX(coordinate(*record, "x"));
    if (ObjectUtil::presentField(*record, "y"))
        object->setY(coordinate(*record, "y"));
    if (offset) {
        object->setX(object->x() + offset->x);
        object->setY(object->y() + offset->y);
    }
}

// Texts are converted as well, so "12" gives 12, while a text that is no number gives NaN.
float ViewUtil::coordinate(const platform::Value& record, const char* name) {
    const platform::Value* value = ObjectUtil::presentField(record, name);
    return value ? static_cast<float>(ValueConvert::toNumber(*value)) : 0;
}

// Builds an arrow anchored at the point and lets it swing along its own direction. It is not added
// to any container here; that is up to the caller. The angle is in radians, and NaN counts as 0.
std::shared_ptr<platform::Image> ViewUtil::showArrow(platform::TexturePtr texture,
                                                     const platform::Point& point, double angle, double scale,
                                                     double legDuration, double displacement,
                                                     const std::optional<platform::Point>& pivot) {
    if (!texture)
        return nullptr;
    auto arrow = std::make_shared<platform::Image>(texture);
    arrow->setTouchable(false);
    const bool horizontal = texture->width() > texture->height();
    // The default anchor is the middle of the left edge for a wide texture and the middle of the
    // bottom edge for a tall one, so the arrow extends right or up from the point.
    const platform::Point origin =
        pivot.value_or(horizontal ? platform::Point(0, texture->height() / 2)
                                  : platform::Point(texture->width() / 2, texture->height()));
    arrow->setPivotX(origin.x);
    arrow->setPivotY(origin.y);
    arrow->setScale(static_cast<float>(scale));
    if (std::isnan(angle))
        angle = 0;
    arrow->setRotation(static_cast<float>(angle));
    arrow->setX(point.x);
    arrow->setY(point.y);
    // Without a distance or a duration, and likewise without a tweener, the arrow is returned
    // standing still.
    if (displacement == 0 || legDuration == 0)
        return arrow;
    platform::Tweener* tweener = tweenerFor(arrow.get(), "showArrow");
    if (!tweener)
        return arrow;
    // A wide arrow moves along (cos, sin) and a tall one along (sin, -cos), which is "up" turned
    // by the angle. At angle 0 and a displacement of 20 the first goes 20 to the right, the second
    // 20 up.
    const double toX =
        horizontal ? point.x + displacement * std::cos(angle) : point.x + displacement * std::sin(angle);
    const double toY =
        horizontal ? point.y + displacement * std::sin(angle) : point.y - displacement * std::cos(angle);
    platform::TweenVars vars;
    // Repeats without end, and yoyo runs every second leg backwards, so a full swing takes twice
    // legDuration.
    vars.repeat = -1;
    vars.yoyo = true;
    vars.ease = &platform::Easing::sineInOut;
    DisplayObject& target = *arrow;
    tweener->to(target, legDuration,
                {propertyOf(target, "x", &DisplayObject::x, &DisplayObject::setX, toX),
                 propertyOf(target, "y", &DisplayObject::y, &DisplayObject::setY, toY)},
                std::move(vars));
    return arrow;
}

}  // namespace dromly
