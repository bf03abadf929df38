/*
 * Reads records from one shared layout tree and applies them to display objects. A dotted key is
 * cut by segmentsOf and followed one step at a time, and a LayoutSource lets callers give either
 * such a key or a record. The setters read fields through field and number, so a missing or null
 * field leaves the matching property alone where they test for it. The tree is static state used
 * by every look-up, so it has to be filled before views ask for their layout.
 */
#include "core/managers/LayoutManager.h"

#include <string_view>
#include <vector>

#include "core/utils/MathUtil.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/ValueConvert.h"
#include "core/utils/ViewUtil.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/SlicedImage.h"

namespace dromly {

namespace {

// Empty pieces are kept, as the callers give them a meaning: "A..b" gives "A", "" and "b", and ""
// gives one empty piece. The pieces are views into the key, which must outlive them.
std::vector<std::string_view> segmentsOf(std::string_view key) {
    std::vector<std::string_view> segments;
    size_t start = 0;
    for (size_t dot = key.find('.'); dot != std::string_view::npos; dot = key.find('.', start)) {
        segments.push_back(key.substr(start, dot - start));
        start = dot + 1;
    }
    segments.push_back(key.substr(start));
    return segments;
}

// One step down the tree; lists are stepped into by index, numbers and texts
// hold nothing.
const platform::Value* step(const platform::Value& current, std::string_view segment) {
    if (current.is_object()) {
        // A stored null counts as missing, so a walk ends there the same way as at an unknown
        // name.
        auto found = current.find(segment);
        return found != current.end() && !found->is_null() ? &*found : nullptr;
    }
    if (current.is_array()) {
        size_t index = 0;
        for (char c : segment) {
            if (c < '0' || c > '9')
                return nullptr;
            index = index * 10 + static_cast<size_t>(c - '0');
            // Checking after each digit stops a long number before it can overflow: in a list of
            // 3, "12" passes with 1 and ends at 12.
            if (index >= current.size())
                return nullptr;
        }
        // The size is tested again for a segment without digits, which skips the loop and would
        // otherwise read element 0 of an empty list.
        return index < current.size() && !current[index].is_null() ? &current[index] : nullptr;
    }
    return nullptr;
}

float rounded(float value) {
    return static_cast<float>(MathUtil::roundHalfUp(value));
}

}  // namespace

const platform::Value* LayoutManager::ask(const std::string& key) {
    const platform::Value* current = &LAYOUT_DATA;
    for (std::string_view segment : segmentsOf(key)) {
        // This is tested before the missing value, so the walk returns what it has reached: the
        // record of "A" for "A..b", or none if "A" is missing.
        if (segment.empty())
            return current;
        if (!current)
            return nullptr;
        current = step(*current, segment);
    }
    return current;
}

// Stricter than ask: a stored value that is not truthy gives false here although ask returns it,
// and "" is false although ask gives the whole tree.
bool LayoutManager::has(const std::string& key) {
    const platform::Value* current = &LAYOUT_DATA;
    for (std::string_view segment : segmentsOf(key)) {
        if (segment.empty() || !current)
            return false;
        current = step(*current, segment);
    }
    return current && current != &LAYOUT_DATA && ValueConvert::truthy(*current);
}

const platform::Value* LayoutManager::field(const platform::Value& record, const char* name) {
    return ObjectUtil::presentField(record, name);
}

float LayoutManager::number(const platform::Value& value) {
    return static_cast<float>(ValueConvert::toNumber(value));
}

platform::Point LayoutManager::toPoint(const platform::Value* record) {
    return ViewUtil::toPoint(record);
}

platform::Rectangle LayoutManager::toRectangle(const platform::Value* record) {
    return ViewUtil::toRectangle(record);
}

platform::Point LayoutManager::askPoint(const LayoutSource& source) {
    return toPoint(source.record());
}

platform::Rectangle LayoutManager::askRectangle(const LayoutSource& source) {
    return toRectangle(source.record());
}

TextStyle LayoutManager::askStyle(const LayoutSource& source, const platform::Value& base) {
    const platform::Value* record = source.record();
    // Without a record a null value is passed on, so only the defaults and the base shape the
    // style.
    return TextStyle(record ? *record : platform::Value(), base);
}

void LayoutManager::scaleSteps(platform::DisplayObject& object, const platform::Value& record) {
    const bool sliced = dynamic_cast<platform::SlicedImage*>(&object) != nullptr;
    const platform::Value* scaleX = field(record, "scaleX");
    const platform::Value* width = field(record, "width");
    // The scale wins over the size where both are given. With scaleX 0.5 and width 100, an
    // ordinary object is scaled to 0.5 and its width field is ignored, while a sliced image or an
    // object of zero width is set to 100. If such an object has no width field, this axis stays
    // unchanged.
    if (scaleX && object.width() != 0 && !sliced) {
        object.setScaleX(number(*scaleX));
    } else if (width) {
        object.setWidth(number(*width));
    }
    const platform::Value* scaleY = field(record, "scaleY");
    const platform::Value* height = field(record, "height");
    // The height is decided on its own, so one record may scale one axis and size the other.
    if (scaleY && object.height() != 0 && !sliced) {
        object.setScaleY(number(*scaleY));
    } else if (height) {
        object.setHeight(number(*height));
    }
}

void LayoutManager::apply(platform::DisplayObject* object, const LayoutSource& source) {
    const platform::Value* record = source.record();
    if (!object || !record)
        return;
    position(object, *record);
    scaleSteps(*object, *record);
    // A stored 0 is present, so it resets the rotation, while a record without the field keeps the
    // one the object has. The same holds for alpha below.
    if (const platform::Value* rotation = field(*record, "rotation"))
        object->setRotation(number(*rotation));
    if (const platform::Value* alpha = field(*record, "alpha"))
        object->setAlpha(number(*alpha));
}

void LayoutManager::position(platform::DisplayObject* object, const LayoutSource& source,
                             const std::optional<platform::Point>& offset) {
    ViewUtil::position(object, source.record(), offset);
}

void LayoutManager::scale(platform::DisplayObject* object, const LayoutSource& source) {
    const platform::Value* record = source.record();
    if (!object || !record)
        return;
    scaleSteps(*object, *record);
}

// Scale fields are not read here, unlike in scale. A record width of 200 with an offset x of -20
// sets 180.
void LayoutManager::dimension(platform::DisplayObject* object, const LayoutSource& source,
                              const platform::Point& offset) {
    const platform::Value* record = source.record();
    if (!object || !record)
        return;
    // A record without a width or a height leaves that side alone rather than
    // making it not-a-number.
    if (const platform::Value* width = field(*record, "width"))
        object->setWidth(number(*width) + offset.x);
    if (const platform::Value* height = field(*record, "height"))
        object->setHeight(number(*height) + offset.y);
}

void LayoutManager::roundParameters(platform::DisplayObject& object) {
    object.setWidth(rounded(object.width()));
    object.setHeight(rounded(object.height()));
    object.setX(rounded(object.x()));
    object.setY(rounded(object.y()));
}

void LayoutManager::roundParameters(platform::Rectangle& rectangle) {
    rectangle.width = rounded(rectangle.width);
    rectangle.height = rounded(rectangle.height);
    rectangle.x = rounded(rectangle.x);
    rectangle.y = rounded(rectangle.y);
}

platform::Point LayoutManager::getDefaultLayoutSize(bool landscape) {
    // The tag is taken as one name and not split at dots, unlike a key given to ask.
    const platform::Value* size = step(LAYOUT_DATA, LAYOUT_SIZE_TAG);
    if (!size || !size->is_array() || size->size() < 2)
        return {};
    float first = number((*size)[0]);
    float second = number((*size)[1]);
    // The pair is stored in landscape order: [1024, 768] gives (1024, 768), or (768, 1024) for
    // portrait.
    return landscape ? platform::Point(first, second) : platform::Point(second, first);
}

}  // namespace dromly
