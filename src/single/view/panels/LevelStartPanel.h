#pragma once

#include <cstdint>
#include <memory>

#include "core/ui/Button.h"
#include "core/ui/Panel.h"
#include "platform/display/Event.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace dromly {

class BoostersSelector;
class HighScores;
class StartGoals;

// The panel before a level: its number, the stars already earned, the goals,
// the pre-level boosters and the friends' strip; Play goes to the game screen
// with the level and the chosen boosters. Opened by "levelStarPanel" with
// {levelNo}.
//
// The end-game loop's start panel derives from it: the protected hooks are
// the steps it changes.
class LevelStartPanel : public Panel {
public:
    static inline const std::string LAYOUT_KEY = "LevelStartPanel";
    static inline const std::string PICTURE_TEXTURE = "panels/levelStartPicture";
    static inline const std::string PLAY_BUTTON_TEXTURE = "panels/playButton";
    static inline const std::string GOAL_SUPPORT_TEXTURE = "panels/goalSupport";
    static inline const std::string TUTORIAL_ORIGIN = "levelStartPanel";

    LevelStartPanel() = default;

    // Starts closing without a callback, then runs the callback at once: the
    // level starts while the panel is leaving, and its screen change ends
    // the leaving.
    void close(CloseCallback onClose = nullptr) override;
    void dispose() override;

    int32_t levelNo() const { return _levelNo; }
    platform::Sprite* stars() const { return _stars.get(); }
    Button* playButton() const { return _playButton.get(); }
    StartGoals* startGoals() const { return _startGoals.get(); }
    HighScores* highScores() const { return _highScores.get(); }
    BoostersSelector* boosters() const { return _boosters.get(); }
    platform::TextField* txtLevel() const { return _txtLevel.get(); }
    platform::Image* picture() const { return _picture.get(); }

protected:
    void createChildren() override;
    // Sets the level from the input; a subclass may rewrite the input.
    virtual void prepareData();
    // Changes to the children after all exist, before the panel opens.
    virtual void updateContent() {}
    // The change to the game screen with the level and the chosen boosters.
    virtual void gotoGameScreen();

    int32_t _levelNo = 0;
    std::shared_ptr<platform::TextField> _txtLevel;
    platform::ImagePtr _picture;
    std::shared_ptr<HighScores> _highScores;

private:
    void createStars();
    void play();
    void startLevel();
    void onOpened(platform::Event& event);
    void onPlaced() override;

    std::shared_ptr<platform::Sprite> _stars;
    std::shared_ptr<BoostersSelector> _boosters;
    ButtonPtr _playButton;
    platform::ImagePtr _goalSupport;
    std::shared_ptr<StartGoals> _startGoals;
    bool _wasPrelevelTutorial = false;
};

}  // namespace dromly
