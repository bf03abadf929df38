#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/AlignBox.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"

namespace platform {
class DisplayObject;
class Tween;
class Tweener;
}  // namespace platform

namespace dromly {

// The logical stage in design units, and (with the alignment and placement
// operations) where things go on it. The shell writes the size on every
// resize; until then it is the design stage of 768 by 1024.
class AlignUtil {
public:
    static inline int32_t STAGE_WIDTH = 768;
    static inline int32_t STAGE_HEIGHT = 1024;

    // Whole-numbered fields: fractions are cut.
    static void setStageSize(double width, double height);

    // Halves are kept.
    static platform::Point screenCenter();
    static platform::Point screenSize();
    // A new rectangle on every call.
    static platform::Rectangle stageRect();

    // Seconds of a fly path when the caller gives none.
    static inline double FLY_PATH_DURATION = 2;
    // Round every computed coordinate, halves up.
    static inline bool ROUND_COORDINATES = false;
    // The tweener the fly paths run on; the shell sets it to the one on the
    // frame clock. Without one a fly path does not start.
    static inline platform::Tweener* TWEENER = nullptr;

    static inline const std::string ALIGN_NONE = "alignNone";
    static inline const std::string ALIGN_LEFT = "alignLeft";
    static inline const std::string ALIGN_CENTER = "alignCenter";
    static inline const std::string ALIGN_RIGHT = "alignRight";
    static inline const std::string ALIGN_TOP = "alignTop";
    static inline const std::string ALIGN_MIDDLE = "alignMiddle";
    static inline const std::string ALIGN_BOTTOM = "alignBottom";
    static inline const std::string ALIGN_CENTER_TOP = "alignCenter-alignTop";
    static inline const std::string ALIGN_CENTER_MIDDLE = "alignCenter-alignMiddle";
    static inline const std::string ALIGN_CENTER_BOTTOM = "alignCenter-alignBottom";
    static inline const std::string ALIGN_LEFT_TOP = "alignLeft-alignTop";
    static inline const std::string ALIGN_LEFT_MIDDLE = "alignLeft-alignMiddle";
    static inline const std::string ALIGN_LEFT_BOTTOM = "alignLeft-alignBottom";
    static inline const std::string ALIGN_RIGHT_TOP = "alignRight-alignTop";
    static inline const std::string ALIGN_RIGHT_MIDDLE = "alignRight-alignMiddle";
    static inline const std::string ALIGN_RIGHT_BOTTOM = "alignRight-alignBottom";
    static inline const std::string FLIP_HORIZONTAL = "flipHorizontal";
    static inline const std::string FLIP_VERTICAL = "flipVertical";

    // One axis of the target against the source's bounds, whatever the
    // target's coordinate on that axis was.
    static void center(AlignBox source, AlignBox target, double offset = 0);
    static void left(AlignBox source, AlignBox target, double offset = 0);
    static void right(AlignBox source, AlignBox target, double offset = 0);
    static void middle(AlignBox source, AlignBox target, double offset = 0);
    static void top(AlignBox source, AlignBox target, double offset = 0);
    static void bottom(AlignBox source, AlignBox target, double offset = 0);

    static void centerTop(AlignBox source, AlignBox target, const platform::Point& offsets = {});
    static void centerMiddle(AlignBox source, AlignBox target, const platform::Point& offsets = {});
    static void centerBottom(AlignBox source, AlignBox target, const platform::Point& offsets = {});
    static void leftTop(AlignBox source, AlignBox target, const platform::Point& offsets = {});
    static void leftMiddle(AlignBox source, AlignBox target, const platform::Point& offsets = {});
    static void leftBottom(AlignBox source, AlignBox target, const platform::Point& offsets = {});
    static void rightTop(AlignBox source, AlignBox target, const platform::Point& offsets = {});
    static void rightMiddle(AlignBox source, AlignBox target, const platform::Point& offsets = {});
    static void rightBottom(AlignBox source, AlignBox target, const platform::Point& offsets = {});

    // The aligner the string names; "alignNone" and unknown strings do nothing.
    static void align(AlignBox source, AlignBox target, const std::string& alignment,
                      const platform::Point& offsets = {});

    static std::optional<platform::Rectangle> getBounds(const AlignBox& box);
    // Aligns every element to one reference element of the list.
    static void multiAlign(const std::vector<platform::DisplayObject*>& objects,
                           const std::string& alignment);

    static void matchWidth(AlignBox source, AlignBox target, double difference = 0);
    static void matchHeight(AlignBox source, AlignBox target, double difference = 0);
    static void matchSize(AlignBox source, AlignBox target, const platform::Point& difference = {});
    // Positions, not bounds.
    static void samePosition(AlignBox source, AlignBox target, const platform::Point& offset = {});

    // Rounded unless told not to, whatever ROUND_COORDINATES says.
    static void position(platform::DisplayObject* object, double x, double y, bool round = true);
    // A scale y of 0 is the scale x.
    static void scale(platform::DisplayObject* object, double scaleX, double scaleY = 0);
    // The pivot to the middle of the object's size; with keepLocation the
    // object stays where it is seen.
    static void pivotCenter(platform::DisplayObject* object, bool keepLocation = true);
    // Answers the pivot's change.
    static platform::Point pivotSet(platform::DisplayObject* object, const platform::Point& pivot,
                                    bool keepLocation = true);

    // Scales the target into (or, inverted, over) the source and centres it.
    static void fit(AlignBox source, AlignBox target, bool shrinkOnly = true, double percentage = 1,
                    bool invert = false, const platform::Point& offsets = {});
    // Scales the target so that its useful area (a rectangle of its own
    // unscaled space, scaled here in place) fits the source.
    static void fitRect(platform::DisplayObject* source, platform::DisplayObject* target,
                        platform::Rectangle* rectangle, double percentage = 1);
    // Beside the source where there is room on the stage: left, right, above,
    // below, else over it. Answers the side as an alignment string.
    static std::string placeAround(AlignBox source, platform::DisplayObject* target,
                                   const platform::Point& distance = {},
                                   const platform::Point& screenPadding = {10, 10});
    // Moves the object back inside the stage; answers the shift.
    static platform::Point keepOnScreen(platform::DisplayObject* object, const platform::Point& padding = {});
    static void flip(platform::DisplayObject* object, const std::string& direction);

    // A tween along a curve to the destination, scaling on the way; none
    // without an object or a tweener. Callers bind their arguments into the
    // callback.
    static std::shared_ptr<platform::Tween> flyPath(
        platform::DisplayObject* object, const platform::Point& destination, double scale = 1,
        std::function<void()> onComplete = {}, double duration = 0, double delay = 0,
        const std::vector<std::optional<platform::Point>>& via = {}, bool reverse = false,
        double curvature = 0.3, bool upward = false);
    // A fly path through one point set off to the side of the straight line.
    static std::shared_ptr<platform::Tween> flyBalisticPath(platform::DisplayObject* object,
                                                            const platform::Point& destination,
                                                            double scale = 1,
                                                            std::function<void()> onComplete = {},
                                                            double duration = 0, double curvature = 0.3,
                                                            double delay = 0, bool reverse = false);

    static platform::Point localToLocal(const platform::DisplayObject* source,
                                        const platform::DisplayObject* target, const platform::Point& point);

private:
    static float coordinate(double value);
};

}  // namespace dromly
