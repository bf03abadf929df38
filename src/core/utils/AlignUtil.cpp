/*
 * Places, resizes and moves boxes relative to each other and to the stage. The one-axis aligners
 * share alignX and alignY, which move the target to 0, measure both boxes and compute the new
 * coordinate; the two-axis aligners, the fitting methods and placeAround build on them. The stage
 * size from setStageSize sets the limits for placeAround and keepOnScreen, and ROUND_COORDINATES
 * decides whether computed positions are rounded. The flight methods need TWEENER to be set first.
 */
#include "core/utils/AlignUtil.h"

#include <cmath>
#include <map>

#include "core/utils/LogUtil.h"
#include "core/utils/MathUtil.h"
#include "core/utils/ValueConvert.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tweener.h"

namespace dromly {

namespace {

// Names the edges of one axis: Start is left or top, End is right or bottom.
enum class Edge { Start, Center, End };

// Where the target's coordinate goes so its box meets the source's at that
// edge. The target was moved to 0 on the axis first, so its bounds start
// measures how far its content lies from its origin.
double edgeCoordinate(Edge edge, double sourceStart, double sourceSize, double targetStart,
                      double targetSize) {
    // For a source at 100 of size 200 and a target of size 50 whose content starts at its origin,
    // Start gives 100, Center 175 and End 250. If the content starts at -25, as with a centred
    // pivot, Center gives 200.
    switch (edge) {
        case Edge::Start:
            return sourceStart - targetStart;
        case Edge::Center:
            return sourceStart + sourceSize / 2 - targetSize / 2 - targetStart;
        case Edge::End:
            return sourceStart + sourceSize - targetSize - targetStart;
    }
    return 0;
}

// If either box is empty the target stays where it is. The check also makes the dereferences below
// valid, since bounds() has a value for any box that passes it.
void alignX(AlignBox& source, AlignBox& target, Edge edge, double offset, float (*coordinate)(double)) {
    if (!source.isBox() || !target.isBox())
        return;
    // Has to precede the measuring: with the target at 0, t.x is purely the distance of its
    // content from its origin. The source is read after the move as well, so any effect of the
    // move on its bounds is included.
    target.setX(0);
    platform::Rectangle s = *source.bounds();
    platform::Rectangle t = *target.bounds();
    target.setX(coordinate(edgeCoordinate(edge, s.x, s.width, t.x, t.width) + offset));
}

// The same steps as alignX on the other axis. x is left alone, which lets the two be combined.
void alignY(AlignBox& source, AlignBox& target, Edge edge, double offset, float (*coordinate)(double)) {
    if (!source.isBox() || !target.isBox())
        return;
    target.setY(0);
    platform::Rectangle s = *source.bounds();
    platform::Rectangle t = *target.bounds();
    target.setY(coordinate(edgeCoordinate(edge, s.y, s.height, t.y, t.height) + offset));
}

// Rounds whatever ROUND_COORDINATES says. position and pivotSet use it directly, while other
// placements go through AlignUtil::coordinate.
float rounded(double value) {
    return static_cast<float>(MathUtil::roundHalfUp(value));
}

// The old pivot counts in whole units, fraction cut, when the object is moved
// to stay in place.
platform::Point moveWithPivot(platform::DisplayObject& object, const platform::Point& pivot,
                              bool keepLocation) {
    // Taken before the pivot is overwritten. Going from an old pivot of 10.7 to 20 gives a change
    // of 20 - 10 = 10, and with keepLocation x grows by 10.
    platform::Point change(pivot.x - std::trunc(object.pivotX()), pivot.y - std::trunc(object.pivotY()));
    object.setPivotX(pivot.x);
    object.setPivotY(pivot.y);
    if (keepLocation) {
        object.setX(object.x() + change.x);
        object.setY(object.y() + change.y);
    }
    return change;
}

}  // namespace

void AlignUtil::setStageSize(double width, double height) {
    STAGE_WIDTH = ValueConvert::toInt32(width);
    STAGE_HEIGHT = ValueConvert::toInt32(height);
}

platform::Point AlignUtil::screenCenter() {
    // The stage size is held in whole units, so dividing by 2.0 keeps the half: a width of 1025
    // gives 512.5.
    return {static_cast<float>(STAGE_WIDTH / 2.0), static_cast<float>(STAGE_HEIGHT / 2.0)};
}

platform::Point AlignUtil::screenSize() {
    return {static_cast<float>(STAGE_WIDTH), static_cast<float>(STAGE_HEIGHT)};
}

platform::Rectangle AlignUtil::stageRect() {
    return {0, 0, static_cast<float>(STAGE_WIDTH), static_cast<float>(STAGE_HEIGHT)};
}

// Reads the setting on each call, so switching it affects later placements only. The file's local
// helpers receive this method as a function pointer.
float AlignUtil::coordinate(double value) {
    return ROUND_COORDINATES ? rounded(value) : static_cast<float>(value);
}

void AlignUtil::center(AlignBox source, AlignBox target, double offset) {
    alignX(source, target, Edge::Center, offset, &AlignUtil::coordinate);
}

void AlignUtil::left(AlignBox source, AlignBox target, double offset) {
    alignX(source, target, Edge::Start, offset, &AlignUtil::coordinate);
}

// The offset is added once the edges meet, so a positive one pushes the target beyond the source's
// right edge and a negative one pulls it inwards.
void AlignUtil::right(AlignBox source, AlignBox target, double offset) {
    alignX(source, target, Edge::End, offset, &AlignUtil::coordinate);
}

void AlignUtil::middle(AlignBox source, AlignBox target, double offset) {
    alignY(source, target, Edge::Center, offset, &AlignUtil::coordinate);
}

void AlignUtil::top(AlignBox source, AlignBox target, double offset) {
    alignY(source, target, Edge::Start, offset, &AlignUtil::coordinate);
}

// As with right(), a positive offset moves the target further down, past the source's lower edge.
void AlignUtil::bottom(AlignBox source, AlignBox target, double offset) {
    alignY(source, target, Edge::End, offset, &AlignUtil::coordinate);
}

// The two-axis aligners run one horizontal and one vertical step. offsets.x goes to the first and
// offsets.y to the second.
void AlignUtil::centerTop(AlignBox source, AlignBox target, const platform::Point& offsets) {
    center(source, target, offsets.x);
    top(source, target, offsets.y);
}

void AlignUtil::centerMiddle(AlignBox source, AlignBox target, const platform::Point& offsets) {
    center(source, target, offsets.x);
    middle(source, target, offsets.y);
}

void AlignUtil::centerBottom(AlignBox source, AlignBox target, const platform::Point& offsets) {
    center(source, target, offsets.x);
    bottom(source, target, offsets.y);
}

void AlignUtil::leftTop(AlignBox source, AlignBox target, const platform::Point& offsets) {
    left(source, target, offsets.x);
    top(source, target, offsets.y);
}

void AlignUtil::leftMiddle(AlignBox source, AlignBox target, const platform::Point& offsets) {
    left(source, target, offsets.x);
    middle(source, target, offsets.y);
}

void AlignUtil::leftBottom(AlignBox source, AlignBox target, const platform::Point& offsets) {
    left(source, target, offsets.x);
    bottom(source, target, offsets.y);
}

void AlignUtil::rightTop(AlignBox source, AlignBox target, const platform::Point& offsets) {
    right(source, target, offsets.x);
    top(source, target, offsets.y);
}

void AlignUtil::rightMiddle(AlignBox source, AlignBox target, const platform::Point& offsets) {
    right(source, target, offsets.x);
    middle(source, target, offsets.y);
}

void AlignUtil::rightBottom(AlignBox source, AlignBox target, const platform::Point& offsets) {
    right(source, target, offsets.x);
    bottom(source, target, offsets.y);
}

void AlignUtil::align(AlignBox source, AlignBox target, const std::string& alignment,
                      const platform::Point& offsets) {
    using Aligner = void (*)(AlignBox, AlignBox, const platform::Point&);
    // Built on the first call and kept. The one-axis names need a lambda that passes on only the
    // offset of their own axis; the two-axis methods already have the right signature.
    static const std::map<std::string, Aligner> ALIGNERS = {
        {ALIGN_LEFT, [](AlignBox s, AlignBox t, const platform::Point& o) { left(s, t, o.x); }},
        {ALIGN_CENTER, [](AlignBox s, AlignBox t, const platform::Point& o) { center(s, t, o.x); }},
        {ALIGN_RIGHT, [](AlignBox s, AlignBox t, const platform::Point& o) { right(s, t, o.x); }},
        {ALIGN_TOP, [](AlignBox s, AlignBox t, const platform::Point& o) { top(s, t, o.y); }},
        {ALIGN_MIDDLE, [](AlignBox s, AlignBox t, const platform::Point& o) { middle(s, t, o.y); }},
        {ALIGN_BOTTOM, [](AlignBox s, AlignBox t, const platform::Point& o) { bottom(s, t, o.y); }},
        {ALIGN_CENTER_TOP, &centerTop},
        {ALIGN_CENTER_MIDDLE, &centerMiddle},
        {ALIGN_CENTER_BOTTOM, &centerBottom},
        {ALIGN_LEFT_TOP, &leftTop},
        {ALIGN_LEFT_MIDDLE, &leftMiddle},
        {ALIGN_LEFT_BOTTOM, &leftBottom},
        {ALIGN_RIGHT_TOP, &rightTop},
        {ALIGN_RIGHT_MIDDLE, &rightMiddle},
        {ALIGN_RIGHT_BOTTOM, &rightBottom},
    };
    // An unknown alignment name leaves the target untouched.
    auto aligner = ALIGNERS.find(alignment);
    if (aligner != ALIGNERS.end())
        aligner->second(source, target, offsets);
}

std::optional<platform::Rectangle> AlignUtil::getBounds(const AlignBox& box) {
    return box.bounds();
}

// Picks one object as the reference and aligns the others to it. For an edge it is the outermost
// object, which stays in place; for a centre line it is the first one, moved to the average.
void AlignUtil::multiAlign(const std::vector<platform::DisplayObject*>& objects,
                           const std::string& alignment) {
    // Null entries are dropped first, so the reference and the average come from real objects
    // only, and front() below is valid.
    std::vector<platform::DisplayObject*> present;
    for (platform::DisplayObject* object : objects) {
        if (object)
            present.push_back(object);
    }
    if (present.empty())
        return;
    // Strict comparisons keep the first of equals.
    auto firstBy = [&](auto better) {
        platform::DisplayObject* chosen = present.front();
        for (platform::DisplayObject* object : present) {
            if (better(object, chosen))
                chosen = object;
        }
        return chosen;
    };
    platform::DisplayObject* reference = nullptr;
    if (alignment == ALIGN_LEFT) {
        reference = firstBy([](auto* a, auto* b) { return a->x() < b->x(); });
    } else if (alignment == ALIGN_TOP) {
        reference = firstBy([](auto* a, auto* b) { return a->y() < b->y(); });
    } else if (alignment == ALIGN_RIGHT) {
        reference = firstBy([](auto* a, auto* b) { return a->x() + a->width() > b->x() + b->width(); });
    } else if (alignment == ALIGN_BOTTOM) {
        reference = firstBy([](auto* a, auto* b) { return a->y() + a->height() > b->y() + b->height(); });
    } else if (alignment == ALIGN_CENTER || alignment == ALIGN_MIDDLE) {
        const bool horizontal = alignment == ALIGN_CENTER;
        double sum = 0;
        for (platform::DisplayObject* object : present)
            sum += horizontal ? object->x() + object->width() / 2.0 : object->y() + object->height() / 2.0;
        // Objects at x 0 with width 100 and x 200 with width 50 have middles 50 and 225, average
        // 137.5. The first then moves to 137.5 - 50 = 87.5 and the second is centred on it.
        const double average = sum / static_cast<double>(present.size());
        reference = present.front();
        if (horizontal) {
            reference->setX(static_cast<float>(average - reference->width() / 2.0));
        } else {
            reference->setY(static_cast<float>(average - reference->height() / 2.0));
        }
    } else {
        // Other names, the two-axis ones included, move nothing.
        return;
    }
    // The reference must be skipped: alignX and alignY move the target to 0 before they measure
    // the source, so an object aligned to itself would end up at 0.
    for (platform::DisplayObject* object : present) {
        if (object != reference)
            align(reference, object, alignment);
    }
}

// The difference is added to the source's width, so a source of 100 with -20 makes the target 80
// wide.
void AlignUtil::matchWidth(AlignBox source, AlignBox target, double difference) {
    if (source.isBox() && target.isBox())
        target.setWidth(static_cast<float>(source.width() + difference));
}

void AlignUtil::matchHeight(AlignBox source, AlignBox target, double difference) {
    if (source.isBox() && target.isBox())
        target.setHeight(static_cast<float>(source.height() + difference));
}

void AlignUtil::matchSize(AlignBox source, AlignBox target, const platform::Point& difference) {
    matchWidth(source, target, difference.x);
    matchHeight(source, target, difference.y);
}

// Copies the raw x and y rather than aligning bounds, so contents that lie differently around
// their origins will not coincide. The result is not rounded, even with ROUND_COORDINATES on.
void AlignUtil::samePosition(AlignBox source, AlignBox target, const platform::Point& offset) {
    if (!source.isBox() || !target.isBox())
        return;
    target.setX(source.x() + offset.x);
    target.setY(source.y() + offset.y);
}

// Rounding depends on the argument alone, not on ROUND_COORDINATES.
void AlignUtil::position(platform::DisplayObject* object, double x, double y, bool round) {
    if (!object)
        return;
    object->setX(round ? rounded(x) : static_cast<float>(x));
    object->setY(round ? rounded(y) : static_cast<float>(y));
}

void AlignUtil::scale(platform::DisplayObject* object, double scaleX, double scaleY) {
    if (!object)
        return;
    object->setScaleX(static_cast<float>(scaleX));
    // A scaleY of 0 means the same as scaleX, so a vertical scale of 0 is possible only together
    // with a horizontal one of 0.
    object->setScaleY(static_cast<float>(scaleY == 0 ? scaleX : scaleY));
}

void AlignUtil::pivotCenter(platform::DisplayObject* object, bool keepLocation) {
    if (!object)
        return;
    // This pivot follows ROUND_COORDINATES, whereas pivotSet rounds in every case.
    platform::Point pivot(coordinate(object->width() / 2.0), coordinate(object->height() / 2.0));
    moveWithPivot(*object, pivot, keepLocation);
}

platform::Point AlignUtil::pivotSet(platform::DisplayObject* object, const platform::Point& pivot,
                                    bool keepLocation) {
    if (!object)
        return {};
    // The change of pivot is returned even when keepLocation is false and the object itself was
    // not moved.
    return moveWithPivot(*object, platform::Point(rounded(pivot.x), rounded(pivot.y)), keepLocation);
}

// Scales the target evenly so that it fits inside the source, or covers it with invert, and then
// centres it. percentage is a fraction: 1 uses the whole source and 0.9 leaves a margin.
void AlignUtil::fit(AlignBox source, AlignBox target, bool shrinkOnly, double percentage, bool invert,
                    const platform::Point& offsets) {
    if (!source.isBox() || !target.isBox())
        return;
    platform::DisplayObject* object = target.object();
    // The reset makes width() and height() below give the unscaled, unrotated size. Without it the
    // new factor would build on an earlier scale.
    if (object) {
        object->setScale(1);
        object->setRotation(0);
    }
    const double ratioX = source.width() * percentage / target.width();
    const double ratioY = source.height() * percentage / target.height();
    // A source of 200 by 100 and a target of 50 by 50 give ratios 4 and 2. The smaller yields 100
    // by 100, which fits inside; the larger yields 200 by 200, which covers the source.
    const double factor = invert ? std::max(ratioX, ratioY) : std::min(ratioX, ratioY);
    // With shrinkOnly, a display object that already fits stays at scale 1 from the reset, not at
    // the scale it had before the call.
    if (!shrinkOnly || factor < 1) {
        if (object) {
            object->setScale(static_cast<float>(factor));
        } else {
            target.setWidth(static_cast<float>(target.width() * factor));
            target.setHeight(static_cast<float>(target.height() * factor));
        }
    }
    // Rotation is taken over after the sizes were measured, because it would change them, and
    // before centring, so that the bounds used there include it.
    if (object && source.object() && source.object()->rotation() != 0)
        object->setRotation(source.object()->rotation());
    centerMiddle(source, target, offsets);
}

// Scales the target by the factor that fits the rectangle into the source. The caller's rectangle
// is also an output: it ends up scaled and centred on the source.
void AlignUtil::fitRect(platform::DisplayObject* source, platform::DisplayObject* target,
                        platform::Rectangle* rectangle, double percentage) {
    if (!source || !target || !rectangle)
        return;
    target->setScale(1);
    target->setRotation(0);
    // A source of 300 by 200 and a rectangle of 100 by 100 give min(3, 2) = 2, so the rectangle
    // becomes 200 by 200.
    const double factor = std::min(source->width() * percentage / rectangle->width,
                                   source->height() * percentage / rectangle->height);
    target->setScale(static_cast<float>(factor));
    target->setRotation(source->rotation());
    rectangle->x = static_cast<float>(rectangle->x * factor);
    rectangle->y = static_cast<float>(rectangle->y * factor);
    rectangle->width = static_cast<float>(rectangle->width * factor);
    rectangle->height = static_cast<float>(rectangle->height * factor);
    // Passing the pointer makes a box that writes through to the caller's rectangle. The lines
    // below read the position set here.
    centerMiddle(source, rectangle);
    const platform::Rectangle own = target->getBounds(target);
    // own is in the target's unscaled space, hence the factor. With the rectangle at 40, own.x at
    // 5 and a factor of 2, the target goes to 30, and without rotation its content starts at 30 +
    // 10 = 40.
    target->setX(coordinate(rectangle->x - own.x * factor));
    target->setY(coordinate(rectangle->y - own.y * factor));
}

// Tries left, right, above and below in that order and takes the first side with enough room. The
// tests compare the source's x and y directly with the stage size, so they presume that its
// coordinates match the stage's and mark its top left corner.
std::string AlignUtil::placeAround(AlignBox source, platform::DisplayObject* target,
                                   const platform::Point& distance, const platform::Point& screenPadding) {
    if (!source.isBox() || !target)
        return ALIGN_NONE;
    const double sx = source.x(), sy = source.y(), sw = source.width(), sh = source.height();
    const double tw = target->width(), th = target->height();
    // How far the target's content lies from its origin, in its parent's space.
    const platform::Rectangle bounds = *AlignBox(target).bounds();
    // For a target 200 wide with a centred pivot this is -100, and subtracting it below moves the
    // origin 100 further right so that the visible edge lands as intended.
    const double contentLeft = bounds.x - target->x();
    const double contentTop = bounds.y - target->y();
    std::string side;
    // On a stage 1000 wide, take a source at x 100 with width 50, a target 200 wide and a distance
    // of 10. The left gives 100 - 200 - 10 = -110 and fails; the right needs 360 and fits, so
    // content starting at the origin goes to x 160.
    if (sx - tw - distance.x >= 0) {
        target->setX(coordinate(sx - tw - contentLeft - distance.x));
        // Beside the source, distance.x is the gap and distance.y shifts the target along the
        // side. Above and below, the two swap roles.
        middle(source, target, distance.y);
        side = ALIGN_LEFT;
    } else if (sx + sw + tw + distance.x <= STAGE_WIDTH) {
        target->setX(coordinate(sx + sw - contentLeft + distance.x));
        middle(source, target, distance.y);
        side = ALIGN_RIGHT;
    } else if (sy - th - distance.y >= 0) {
        target->setY(coordinate(sy - th - contentTop - distance.y));
        center(source, target, distance.x);
        side = ALIGN_TOP;
    } else if (sy + sh + th + distance.y <= STAGE_HEIGHT) {
        target->setY(coordinate(sy + sh - contentTop + distance.y));
        center(source, target, distance.x);
        side = ALIGN_BOTTOM;
    } else {
        // With no room on any side the target covers the source, and the distance acts as a plain
        // offset from its centre.
        centerMiddle(source, target, distance);
        side = ALIGN_CENTER_MIDDLE;
    }
    // May still shift the target. The returned name is the side that was chosen, not a measure of
    // where the target ended up.
    keepOnScreen(target, screenPadding);
    return side;
}

platform::Point AlignUtil::keepOnScreen(platform::DisplayObject* object, const platform::Point& padding) {
    if (!object)
        return {};
    platform::Stage* stage = object->stage();
    // Off the stage there is no stage space to measure in, so the parent's space is used instead.
    const platform::Rectangle bounds = stage ? object->getBounds(stage) : object->getBounds(object->parent());
    double shiftX = 0, shiftY = 0;
    // Padding counts only once an edge is crossed: a left edge at -15 with padding 5 shifts by 20
    // and ends at 5, while one at 2 stays put.
    if (bounds.left() < 0)
        shiftX = -bounds.left() + padding.x;
    // Checked after the left edge and overwrites its shift, so for an object that sticks out on
    // both sides the right edge decides. The bottom takes precedence over the top in the same way.
    if (bounds.right() > STAGE_WIDTH)
        shiftX = -(bounds.right() - STAGE_WIDTH + padding.x);
    if (bounds.top() < 0)
        shiftY = -bounds.top() + padding.y;
    if (bounds.bottom() > STAGE_HEIGHT)
        shiftY = -(bounds.bottom() - STAGE_HEIGHT + padding.y);
    platform::Point shift(coordinate(shiftX), coordinate(shiftY));
    object->setX(coordinate(object->x() + shift.x));
    object->setY(coordinate(object->y() + shift.y));
    // This is the shift after coordinate() was applied, as added to the object; both parts are
    // zero when it already fits.
    return shift;
}

void AlignUtil::flip(platform::DisplayObject* object, const std::string& direction) {
    if (!object)
        return;
    platform::Matrix matrix = object->transformationMatrix();
    if (direction == FLIP_HORIZONTAL) {
        // Negating a mirrors the content about the origin, so the origin has to move to the other
        // side. Unmirrored, unrotated content from 100 to 150 with its origin at 100 gets tx 150
        // and covers 100 to 150 again.
        matrix.a = -matrix.a;
        matrix.tx = object->width() + object->x();
    } else if (direction == FLIP_VERTICAL) {
        matrix.d = -matrix.d;
        matrix.ty = object->height() + object->y();
    }
    object->setTransformationMatrix(matrix);
}

// Moves the object along a curve through the via points while scaling it. When it returns null,
// for a missing object or tweener, nothing moves and onComplete is not called.
std::shared_ptr<platform::Tween> AlignUtil::flyPath(platform::DisplayObject* object,
                                                    const platform::Point& destination, double scale,
                                                    std::function<void()> onComplete, double duration,
                                                    double delay,
                                                    const std::vector<std::optional<platform::Point>>& via,
                                                    bool reverse, double curvature, bool upward) {
    if (!object)
        return nullptr;
    if (!TWEENER) {
        LogUtil::log("AlignUtil", "flyPath", "no tweener");
        return nullptr;
    }
    std::vector<platform::Point> points;
    for (const std::optional<platform::Point>& point : via) {
        if (point)
            points.push_back(*point);
    }
    // Without usable via points a random one is made up. It lies around the midpoint of the flight
    // at a distance of length * curvature: for 400 units and a curvature of 0.25, 100 units away
    // in a random direction.
    if (points.empty()) {
        const platform::Point start(object->x(), object->y());
        const double length = platform::Point::distance(start, destination) * curvature;
        const double angle = MathUtil::degreesToRadians(MathUtil::randomInt(0, 360));
        double offsetX = length * std::cos(angle);
        double offsetY = length * std::sin(angle);
        // y grows downwards, so making the offset negative bends the path upwards.
        if (upward && offsetY > 0)
            offsetY = -offsetY;
        points.emplace_back(static_cast<float>((start.x + destination.x) / 2.0 + offsetX),
                            static_cast<float>((start.y + destination.y) / 2.0 + offsetY));
    }
    points.push_back(destination);

    std::vector<double> viaX, viaY;
    // Stops before the last point, the destination, which is given to the tween as the end value.
    // x and y are separate properties, so both lists keep the same order and length to stay in
    // step.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        viaX.push_back(points[i].x);
        viaY.push_back(points[i].y);
    }
    using platform::DisplayObject;
    using platform::TweenProperty;
    std::vector<TweenProperty> properties = {
        TweenProperty::of(*object, "x", &DisplayObject::x, &DisplayObject::setX, destination.x).through(viaX),
        TweenProperty::of(*object, "y", &DisplayObject::y, &DisplayObject::setY, destination.y).through(viaY),
        TweenProperty::of(*object, "scaleX", &DisplayObject::scaleX, &DisplayObject::setScaleX, scale),
        TweenProperty::of(*object, "scaleY", &DisplayObject::scaleY, &DisplayObject::setScaleY, scale),
    };
    platform::TweenVars vars;
    vars.delay = delay;
    vars.ease = &platform::Easing::cubicInOut;
    // The object is shown only when the tween starts, so a caller can keep it hidden during the
    // delay.
    vars.onStart = [object] { object->setVisible(true); };
    vars.onComplete = std::move(onComplete);
    // A duration of 0 stands for the default, so it does not request an instant move.
    const double seconds = duration == 0 ? FLY_PATH_DURATION : duration;
    DisplayObject& target = *object;
    // In reverse the given values are the starting ones: the object flies from the destination and
    // scale back to its present state.
    return reverse ? TWEENER->from(target, seconds, std::move(properties), std::move(vars))
                   : TWEENER->to(target, seconds, std::move(properties), std::move(vars));
}

// Gives flyPath a single via point beside the middle of the straight line, at right angles to it,
// so the curve is the same each time instead of random.
std::shared_ptr<platform::Tween> AlignUtil::flyBalisticPath(platform::DisplayObject* object,
                                                            const platform::Point& destination, double scale,
                                                            std::function<void()> onComplete, double duration,
                                                            double curvature, double delay, bool reverse) {
    if (!object)
        return nullptr;
    const double startX = object->x(), startY = object->y();
    const double d = std::hypot(destination.x - startX, destination.y - startY);
    const double a = std::atan2(destination.y - startY, destination.x - startX);
    const double k = curvature * d;
    const double halfPi = MathUtil::PI / 2;
    // From (0, 0) to (200, 0) with curvature 0.5, a is 0 and k is 100, which gives (100, -100),
    // above the line. The same flight from right to left gives (100, 100), below it. A negative
    // curvature swaps the sides.
    const platform::Point side(static_cast<float>((startX + destination.x) / 2.0 + k * std::cos(halfPi - a)),
                               static_cast<float>((startY + destination.y) / 2.0 - k * std::sin(halfPi - a)));
    return flyPath(object, destination, scale, std::move(onComplete), duration, delay, {side}, reverse);
}

platform::Point AlignUtil::localToLocal(const platform::DisplayObject* source,
                                        const platform::DisplayObject* target, const platform::Point& point) {
    if (!source || !target)
        return {};
    // Going through global space lets the two objects sit in different containers.
    return target->globalToLocal(source->localToGlobal(point));
}

}  // namespace dromly
