/*
 * Turns one entry of the game data into a tutorial step, matches the step against events and
 * writes it out again for the overlay. The constructor does all the reading and tolerates bad
 * input: a member of the wrong kind leaves its field at the default instead of failing. The id is
 * read first, because the level and both text keys are derived from it. `answers` later compares
 * the stored trigger pair with an event, and `toObject` reads the fields as they stand then,
 * including changes made after construction.
 */
#include "single/model/vos/TutorialVO.h"

#include <cctype>
#include <cmath>

#include "core/utils/LogUtil.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/ValueConvert.h"

namespace dromly {

namespace {

using platform::Value;

// Only real text is taken; a number or null reads as empty, so an id given as the number 5 is not
// turned into "5".
std::string textOf(const Value& value) {
    return value.is_string() ? value.get<std::string>() : std::string();
}

// A list stays a list; one entry becomes a list of it; anything else none.
Value listOf(const Value& many, const Value& one) {
    if (many.is_array())
        return many;
    // A wrong `many` does not end the search: after the log line the single entry still gets its
    // chance.
    if (!many.is_null())
        LogUtil::log("TutorialVO", "a bubble list that is not a list is ignored:", many.dump());
    // The single entry is wrapped whatever its kind, so an object becomes a list of one object.
    if (!one.is_null())
        return Value::array({one});
    return nullptr;
}

// Numbers and texts holding the same number compare equal; anything else
// compares as it is.
std::optional<double> numberOf(const Value& value) {
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if (text.empty())
            return std::nullopt;
        // The whole text has to be a number: `strtod` stops at the first character it can't use,
        // so "3" and "3.0" give 3, while "3a" leaves `end` on the "a" and gives none. The finite
        // check turns away "inf" and "nan", which `strtod` also accepts.
        char* end = nullptr;
        const double number = std::strtod(text.c_str(), &end);
        if (end && *end == '\0' && std::isfinite(number))
            return number;
    }
    return std::nullopt;
}

}  // namespace

TutorialVO::TutorialVO(const Value& entry) {
    const auto member = [&](const char* name) -> const Value& { return ObjectUtil::member(entry, name); };
    id = textOf(member("id"));
    const std::string givenType = textOf(member("type"));
    // `type` already holds the simple click default, so an unknown or missing type only needs the
    // log line.
    if (givenType == FORCED_CLICK_TUTORIAL || givenType == SIMPLE_CLICK_TUTORIAL)
        type = givenType;
    else
        LogUtil::log("TutorialVO", id, "an unknown type shows as a click step:", givenType);
    // For the id "level12_1" this gives level 12, the text key "tutorial_level12_1" and the title
    // key "tutorial_title_level12_1".
    level = levelOf(id);
    text = "tutorial_" + id;
    title = "tutorial_title_" + id;
    // The trigger is a list of name and value. With one element the value stays null; with none,
    // or when it is no list, the name stays empty too.
    if (const Value& pair = member("trigger"); pair.is_array()) {
        if (!pair.empty())
            trigger = textOf(pair[0]);
        if (pair.size() > 1)
            triggerValue = pair[1];
    }
    panel = member("panel");
    persistency = ValueConvert::truthy(member("persistency"));
    if (const Value& given = member("data"); given.is_object())
        data = given;
    bubbles = listOf(member("bubbles"), member("bubble"));
    touchBubbles = listOf(member("touchBubbles"), member("touchBubble"));
    // Taken over from the bubbles, the touch bubbles are a copy of their own:
    // each list is placed separately.
    if (touchBubbles.is_null() && bubbles.is_array())
        touchBubbles = bubbles;
    // Scale, offset and origin are optionals, so a step that gives none stays distinct from one
    // that gives 0 or an empty text.
    if (const Value& scale = member("bubblesScale"); scale.is_number())
        bubblesScale = scale.get<double>();
    if (const Value& offset = member("bubblesOffset"); offset.is_object())
        bubblesOffset =
            platform::Point{static_cast<float>(ValueConvert::toNumber(ObjectUtil::member(offset, "x"))),
                            static_cast<float>(ValueConvert::toNumber(ObjectUtil::member(offset, "y")))};
    if (const Value& origin = member("bubbleOrigin"); origin.is_string())
        bubbleOrigin = origin.get<std::string>();
    boardBubble = ValueConvert::truthy(member("boardBubble"));
    invisibleBubble = ValueConvert::truthy(member("invisibleBubble"));
    stickToOppositeEdge = member("stickToOppositeEdge");
    animation = member("animation");
    arrow = member("arrow");
    skipButton = ValueConvert::truthy(member("skipButton"));
    lockBoard = ValueConvert::truthy(member("lockBoard"));
}

// With no "_" in the id, `find` returns npos and the whole id is the head. The first five
// characters are skipped by position, not compared, and the digits are read from index 5:
// "level12_3" gives 12, "level_3" gives 0.
int32_t TutorialVO::levelOf(const std::string& id) {
    const std::string head = id.substr(0, id.find('_'));
    // The size test comes first because it guards `head[5]`. The cast is needed because `isdigit`
    // is undefined for negative char values.
    if (head.size() <= 5 || !std::isdigit(static_cast<unsigned char>(head[5])))
        return 0;
    int64_t number = 0;
    for (size_t i = 5; i < head.size() && std::isdigit(static_cast<unsigned char>(head[i])); ++i) {
        number = number * 10 + (head[i] - '0');
        // Checked after each digit, so the 64-bit number can't overflow however long the run is;
        // 2147483648 already gives 0.
        if (number > INT32_MAX)
            return 0;
    }
    return static_cast<int32_t>(number);
}

bool TutorialVO::answers(const std::string& triggerName, const Value& value) const {
    if (trigger != triggerName)
        return false;
    // The numeric comparison counts only when both sides read as numbers, so a step with "3"
    // answers an event with 3. If either side doesn't, as with 3 against "abc", the values are
    // compared with their kinds kept.
    const std::optional<double> mine = numberOf(triggerValue);
    const std::optional<double> theirs = numberOf(value);
    if (mine && theirs)
        return *mine == *theirs;
    return triggerValue == value;
}

// The keys are what a reader looks up, so renaming a field must not change them. Unset optionals
// are written as null rather than left out, which keeps the set of keys the same for each step.
Value TutorialVO::toObject() const {
    Value object = {
        {"id", id},
        {"type", type},
        {"text", text},
        {"title", title},
        {"textParams", textParams},
        {"trigger", trigger},
        {"triggerValue", triggerValue},
        {"panel", panel},
        {"persistency", persistency},
        {"data", data},
        {"bubbles", bubbles},
        {"touchBubbles", touchBubbles},
        {"bubblesScale", bubblesScale ? Value(*bubblesScale) : Value()},
        {"bubblesOffset", bubblesOffset ? Value{{"x", bubblesOffset->x}, {"y", bubblesOffset->y}} : Value()},
        {"bubbleOrigin", bubbleOrigin ? Value(*bubbleOrigin) : Value()},
        {"boardBubble", boardBubble},
        {"invisibleBubble", invisibleBubble},
        {"stickToOppositeEdge", stickToOppositeEdge},
        {"animation", animation},
        {"arrow", arrow},
        {"skipButton", skipButton},
        {"viewed", viewed},
        {"icon", icon}};
    return object;
}

}  // namespace dromly
