#pragma once

#include <optional>
#include <string>

#include "core/managers/LayoutSource.h"
#include "core/vos/TextStyle.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/value/Value.h"

namespace platform {
class DisplayObject;
}

namespace dromly {

// Every position, size, grid, gap and text style of the views comes from the
// layout tree of the game data, asked for by dotted keys such as
// "GenericAlert.support.grid". Stored values come back as they are stored;
// where a value goes into a numeric property it is converted.
class LayoutManager {
public:
    static inline platform::Value LAYOUT_DATA = platform::Value::object();
    static inline std::string LAYOUT_SIZE_TAG = "LayoutSize";

    // The value at the key, or none (missing or null). An empty segment ends
    // the walk, so "" is the whole tree and "A..b" is the record of "A". The
    // pointer is good until the tree is replaced.
    static const platform::Value* ask(const std::string& key);
    // A present, truthy value other than the root; false for any empty segment.
    static bool has(const std::string& key);

    static platform::Point askPoint(const LayoutSource& source);
    static platform::Rectangle askRectangle(const LayoutSource& source);
    // The defaults, overlaid with the base record, then with the layout record.
    static TextStyle askStyle(const LayoutSource& source, const platform::Value& base = nullptr);

    // Position, scale or size, rotation and alpha, each from a present field.
    // Sliced images are always sized, never scaled.
    static void apply(platform::DisplayObject* object, const LayoutSource& source);
    static void position(platform::DisplayObject* object, const LayoutSource& source,
                         const std::optional<platform::Point>& offset = std::nullopt);
    static void scale(platform::DisplayObject* object, const LayoutSource& source);
    // Width and height of the record plus the offset.
    static void dimension(platform::DisplayObject* object, const LayoutSource& source,
                          const platform::Point& offset = {});

    // Width, height, x and y to whole numbers, halves up.
    static void roundParameters(platform::DisplayObject& object);
    static void roundParameters(platform::Rectangle& rectangle);

    // The design size of the layout; (second, first) for a portrait layout.
    static platform::Point getDefaultLayoutSize(bool landscape = true);

    // (x, y) and (x, y, width, height) of a record; zeros for none, and for a
    // missing field.
    static platform::Point toPoint(const platform::Value* record);
    static platform::Rectangle toRectangle(const platform::Value* record);

    // A field is present unless it is missing or null (a zero is present).
    static const platform::Value* field(const platform::Value& record, const char* name);
    static float number(const platform::Value& value);

private:
    static void scaleSteps(platform::DisplayObject& object, const platform::Value& record);
};

}  // namespace dromly
