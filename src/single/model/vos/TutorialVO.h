#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/display/Point.h"
#include "platform/value/Value.h"

namespace dromly {

// One tutorial step of the game data: what triggers it, what it says and
// what it highlights. Filled once from its entry; the start hooks may add
// bubbles and a panel place, which the step keeps for the rest of the run.
struct TutorialVO {
    static inline const std::string SIMPLE_CLICK_TUTORIAL = "simpleClick";
    static inline const std::string FORCED_CLICK_TUTORIAL = "forcedClick";

    TutorialVO() = default;
    explicit TutorialVO(const platform::Value& entry);

    // The whole number after "level" in the id's part before the first "_"
    // (leading digits), 0 when there is none.
    static int32_t levelOf(const std::string& id);
    // The trigger and its value name this step; a number matches a text that
    // reads as the same number.
    bool answers(const std::string& triggerName, const platform::Value& value) const;
    bool isForced() const { return type == FORCED_CLICK_TUTORIAL; }
    // Every field but `level` and `lockBoard`, as the overlay reads them.
    platform::Value toObject() const;

    std::string id;
    std::string type = SIMPLE_CLICK_TUTORIAL;
    int32_t level = 0;
    std::string text;
    std::string title;
    platform::Value textParams;
    std::string trigger;
    platform::Value triggerValue;
    platform::Value panel;
    bool persistency = false;
    platform::Value data = platform::Value::object();
    // Lists, or null when the step has none.
    platform::Value bubbles;
    platform::Value touchBubbles;
    std::optional<double> bubblesScale;
    std::optional<platform::Point> bubblesOffset;
    std::optional<std::string> bubbleOrigin;
    bool boardBubble = false;
    bool invisibleBubble = false;
    platform::Value stickToOppositeEdge;
    platform::Value animation;
    platform::Value arrow;
    bool skipButton = false;
    bool lockBoard = false;
    bool viewed = false;
    std::string icon;
};

}  // namespace dromly
