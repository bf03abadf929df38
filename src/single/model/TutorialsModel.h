#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock/ScheduledCall.h"
#include "platform/value/Value.h"
#include "single/model/TutorialGeometry.h"
#include "single/model/vos/TutorialVO.h"

namespace platform {
class DisplayObject;
class Event;
}  // namespace platform

namespace dromly {

class TutorialPanel;

// The tutorial steps of the game data, which were completed, and the one on
// screen. A step opens on the first trigger that names it, pauses the level
// under its overlay, and closes on a close request; its close is the trigger
// of the next step of its chain.
class TutorialsModel {
public:
    // Tutorials load and trigger only while this is on.
    static inline bool TUTORIALS_ENABLED = false;
    static inline const std::string TUTORIAL_TRIGGER_LEVEL_START_PANEL = "levelStartPanel";
    static inline const std::string TUTORIAL_TRIGGER_GAME_STARTED = "gameStarted";
    static inline const std::string TUTORIAL_TRIGGER_STABLE_BOARD = "stableBoard";
    static inline const std::string TUTORIAL_TRIGGER_RETURN_TO_MAP = "returnToMap";
    static inline const std::string TUTORIAL_TRIGGER_EGL_BUTTON_SHOW = "eglButtonShow";
    static inline const std::string TUTORIAL_TRIGGER_TUTORIAL_CLOSED = "tutorialClosed";
    static inline const std::string TUTORIAL_TRIGGER_DRAGON_FINISHED = "dragonFinished";
    static inline const std::string DEVICE_KEY = "tutorials";
    // The re-show after a resize waits for the stage to settle.
    static inline double RESHOW_DELAY_MS = 100;
    // How often an open step measured from a screen object looks whether
    // that object has moved (the map gliding to a house, a panel sliding in).
    static inline double ORIGIN_WATCH_MS = 100;
    // The levels whose tutorial teaches a pre-level booster (the zeros match
    // no level), and those whose tutorial teaches an in-game booster.
    static inline const std::vector<int32_t> PRELEVEL_BOOSTER_TUTORIALS = {9, 24, 46, 0, 0};
    static inline const std::vector<int32_t> IN_LEVEL_BOOSTER_TUTORIALS = {17, 27, 38, 54};

    TutorialsModel() = default;
    ~TutorialsModel();
    TutorialsModel(const TutorialsModel&) = delete;
    TutorialsModel& operator=(const TutorialsModel&) = delete;

    // A tutorial step (or the booster help the board view shows) is on screen.
    bool isTutorial() const { return _isTutorial || _current.has_value(); }
    void setIsTutorial(bool onScreen) { _isTutorial = onScreen; }
    // A tutorial step is on screen; with an id, that step.
    bool isTutorialDisplayed(const std::optional<std::string>& id = std::nullopt) const {
        return _current && (!id || *id == _tutorials[*_current].id);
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

    // Listens for the triggers and builds one step per entry of the game
    // data's table.
    void loadTutorials(const platform::Value& entries);
    // The completed map of the start-up reply or the device: those steps
    // never show again. Writes the device copy.
    void loadCompletedTutorials(const platform::Value& completed);
    const platform::Value& completedTutorials() const { return _completed; }

    // The step on screen, or none.
    const TutorialVO* getCurrentTutorial() const { return _current ? &_tutorials[*_current] : nullptr; }
    const std::shared_ptr<TutorialPanel>& tutorialPanel() const { return _panel; }
    const TutorialVO* getTutorial(const std::string& id) const;
    const std::vector<TutorialVO>& tutorials() const { return _tutorials; }
    // The records of a level's steps, in data order.
    std::vector<platform::Value> getTutorialsByLevel(int32_t levelNo) const;
    // A step of the level has not been shown yet (nor completed before).
    bool hasStepToShow(int32_t levelNo) const;
    static bool isPrelevelBoosterTutorial(int32_t levelNo);
    static bool isInLevelBoosterTutorial(int32_t levelNo);

    // Bubble placement against the live stage, board and origins.
    TutorialGeometry::Board board() const;
    TutorialGeometry::Stage stage() const;
    TutorialGeometry::Origin originOf(const platform::Value& record) const;
    platform::Value transformBoardBubble(const platform::Value& bubble) const;
    void offsetBubble(platform::Value& record) const;
    // A stage point lies in a touch bubble of the open overlay.
    bool isLocationPermitted(double x, double y) const;

    void hideTutorial(platform::Event& event);

private:
    void onTrigger(platform::Event& event);
    void onResize(platform::Event& event);
    void onLevelEnd(platform::Event& event);
    // The open step again, rebuilt for the stage and origins as they are
    // now, once they have settled.
    void reshowCurrent();
    void watchOrigin();
    void showTutorial(size_t index, bool withSound);
    void closeCurrent();
    void recordCompleted(const std::string& id, bool postpone);
    void writeDeviceCopy();
    void runStartHooks(TutorialVO& tutorial);
    void runEndHooks(const TutorialVO& tutorial);
    void addBombBubbles(TutorialVO& tutorial);
    void setMapDragging(bool enabled);
    std::optional<size_t> indexOf(const std::string& id) const;

    std::vector<TutorialVO> _tutorials;
    std::optional<size_t> _current;
    std::shared_ptr<TutorialPanel> _panel;
    platform::Value _completed = platform::Value::object();
    std::map<std::string, std::weak_ptr<platform::DisplayObject>> _origins;
    platform::ScheduledCall _reshow;
    platform::ScheduledCall _originWatch;
    // Where the open step's origin stood when its bubbles were placed.
    std::optional<TutorialGeometry::Origin> _laidOutFrom;
    bool _listening = false;
    bool _isTutorial = false;
};

}  // namespace dromly
