#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/value/Value.h"

namespace platform {
class DisplayObject;
}

namespace dromly {

// The tutorials, which were seen, and which is on screen.
class TutorialsModel {
public:
    // Tutorials load and trigger only while this is on.
    static inline bool TUTORIALS_ENABLED = false;
    // The levels whose tutorial teaches an in-game booster.
    static inline const std::vector<int32_t> IN_LEVEL_BOOSTER_TUTORIALS = {17, 27, 38, 54};
    // The levels whose tutorial teaches a pre-level booster; the zeros match
    // no level.
    static inline const std::vector<int32_t> PRELEVEL_BOOSTER_TUTORIALS = {9, 24, 46, 0, 0};

    TutorialsModel() = default;
    TutorialsModel(const TutorialsModel&) = delete;
    TutorialsModel& operator=(const TutorialsModel&) = delete;

    // A tutorial step is on screen. The overlay says so while it shows one;
    // while tutorials are off nothing ever does.
    bool isTutorial() const { return _isTutorial; }
    void setIsTutorial(bool onScreen) { _isTutorial = onScreen; }
    // A tutorial step is on screen; with an id, that tutorial's.
    bool isTutorialDisplayed(const std::optional<std::string>& id = std::nullopt) const {
        return _displayedTutorial && (!id || *id == *_displayedTutorial);
    }

    static bool isInLevelBoosterTutorial(int32_t levelNo) {
        return listed(IN_LEVEL_BOOSTER_TUTORIALS, levelNo);
    }
    static bool isPrelevelBoosterTutorial(int32_t levelNo) {
        return levelNo != 0 && listed(PRELEVEL_BOOSTER_TUTORIALS, levelNo);
    }

    // Keeps a display object under a name ("map", "eglButtonBar", ...) for
    // placing tutorial bubbles; a later one under the same name replaces it.
    // Held weakly: a released object leaves no origin behind.
    void registerOrigin(const std::string& name, std::weak_ptr<platform::DisplayObject> origin) {
        _origins[name] = std::move(origin);
    }
    // None for a name never registered or an object gone.
    std::shared_ptr<platform::DisplayObject> origin(const std::string& name) const {
        auto found = _origins.find(name);
        return found == _origins.end() ? nullptr : found->second.lock();
    }

    // The tutorial steps of the game data, each a record with its `id` and,
    // for the steps that point at the board, its `bubbles`.
    void loadTutorials(const platform::Value& entries);
    // The steps of a level: those whose id is "level", the number and an
    // underscore, in data order.
    std::vector<platform::Value> getTutorialsByLevel(int32_t levelNo) const;

private:
    static bool listed(const std::vector<int32_t>& levels, int32_t levelNo) {
        return std::find(levels.begin(), levels.end(), levelNo) != levels.end();
    }

    std::vector<platform::Value> _tutorials;
    // The tutorial on screen, if any.
    std::optional<std::string> _displayedTutorial;
    std::map<std::string, std::weak_ptr<platform::DisplayObject>> _origins;
    bool _isTutorial = false;
};

}  // namespace dromly
