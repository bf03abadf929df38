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

class EndGoals;
class HighScores;

// The result of a level, shown on the map after it: complete or failed, the
// stars of the attempt dropping in one after another, the score, each goal
// with a check or a cross, the friends' strip, and continue after a win or
// try again after any other ending. Opened by "levelEndPanel" with the
// level-end summary.
//
// The end-game loop's end panel derives from it: the protected hooks are the
// steps it changes.
class LevelEndPanel : public Panel {
public:
    // Shows the coins won for new stars; no setup of this game turns it on.
    static inline bool ENABLE_COINS_FOR_STARS = false;
    static inline const std::string LAYOUT_KEY = "LevelEndPanel";
    static inline const std::string BUTTON_TEXTURE = "panels/playButton";
    static inline const std::string COMPLETE_PICTURE = "panels/levelCompletePicture";
    static inline const std::string FAILED_PICTURE = "panels/levelFailedPicture";

    LevelEndPanel() = default;

    // Ends the round of analytics the start panel began, then closes.
    void close(CloseCallback onClose = nullptr) override;
    void dispose() override;
    // The full star grows in from 1.4, shrinks past its size and settles.
    void doStarAnimation(platform::DisplayObject& star, int index);

    int32_t levelNo() const { return _levelNo; }
    bool won() const { return _won; }
    platform::Sprite* stars() const { return _stars.get(); }
    platform::TextField* txtScore() const { return _txtScore.get(); }
    EndGoals* endGoals() const { return _endGoals.get(); }
    platform::TextField* txtLevel() const { return _txtLevel.get(); }
    platform::Image* picture() const { return _picture.get(); }
    HighScores* highScores() const { return _highScores.get(); }
    Button* continueButton() const { return _continueButton.get(); }
    Button* tryAgainButton() const { return _tryAgainButton.get(); }

protected:
    void createChildren() override;
    virtual void prepareData();
    virtual void updateContent() {}
    // Closes, then opens the start panel again (or the no-lives alert).
    virtual void onTryAgain();
    // Closes; the marker walks on to the next house.
    void onContinue();
    void onPlaced() override;

    int32_t _levelNo = 0;
    std::shared_ptr<platform::TextField> _txtLevel;
    platform::ImagePtr _picture;
    std::shared_ptr<HighScores> _highScores;
    ButtonPtr _continueButton;
    ButtonPtr _tryAgainButton;

private:
    void createStars(int32_t earned);
    void createPrize();
    void createButton();
    void placeStrip();
    void onOpened(platform::Event& event);

    bool _won = false;
    std::shared_ptr<platform::Sprite> _stars;
    std::shared_ptr<platform::TextField> _txtScore;
    std::shared_ptr<EndGoals> _endGoals;
    platform::ImagePtr _ribbon;
    std::shared_ptr<platform::TextField> _txtCurrencyWon;
    platform::ImagePtr _coinSymbol;
    platform::ImagePtr _cashSymbol;
};

}  // namespace dromly
