#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Rectangle.h"
#include "platform/display/Sprite.h"

namespace platform {
class Event;
class TextField;
}  // namespace platform

namespace dromly {

class Board;
class Frame;
class TutorialPanel;

// The game view inside the game screen: for every level it builds the frame
// and the board, centres both in the screen's board space and publishes the
// board's origin to everything that draws on or over the board. It passes
// pause and resume to the board, shows the hammer pointer while the hammer
// is armed, and floats a score text over the board for every score update.
class Game : public platform::Sprite {
public:
    // The layout key of the rectangle the board is centred in.
    static inline const std::string BOARD_SPACE = "GameScreen.boardSpace";
    static inline const std::string TXT_SCORE = "GameScreen.txtScore";
    static inline const std::string HAMMER = "booster1";
    static inline const std::string HAMMER_TEXTURE = "helpers/hammer";
    static inline const std::string SCORE_FONT = "Merge Pro Bold ";
    // On a stage at most this high the board space moves up and the penguins shrink.
    static constexpr int32_t SHORT_STAGE_HEIGHT = 1024;
    static constexpr float SHORT_STAGE_LIFT = 10;
    static constexpr double SHORT_STAGE_CHARACTER_SCALE = 0.8;
    static constexpr double SHORT_STAGE_HOLDER_OFFSET = 27;
    // The height the penguins on their podium take at the stage's foot, in
    // board units (they are drawn at the board's scale), with a little room
    // above them; the board stays above it.
    static constexpr float PODIUM_BAND = 232;
    // However short the stage, the board is drawn no smaller than this.
    static constexpr float MIN_BOARD_SCALE = 0.5f;
    // The floating score: rises this much twice, fading the second time.
    static constexpr float SCORE_RISE = 15;
    static constexpr double SCORE_STEP_TIME = 0.37;
    // Space between two score texts that float up at the same time.
    static constexpr float SCORE_GAP = 2;

    Game();
    ~Game() override;

    void startPreLevelBoosters();
    const std::shared_ptr<Board>& board() const { return _board; }
    const std::shared_ptr<Frame>& frame() const { return _frame; }
    // The board space of the stage as the last layout placed it.
    const platform::Rectangle& boardSpace() const { return _boardSpace; }

    // The bitmap font of a score text of a colour (blue for none).
    static std::string scoreFont(int32_t color);

    void dispose() override;

private:
    void listen(bool add);
    void onStartGame(platform::Event& event);
    void onGameStarted(platform::Event& event);
    void onEndGame(platform::Event& event);
    void onPauseGame(platform::Event& event);
    void onResumeGame(platform::Event& event);
    void onActivateHelper(platform::Event& event);
    void onUseHelper(platform::Event& event);
    void onHelperUsed(platform::Event& event);
    void onScoreUpdate(platform::Event& event);
    void keepClearOfFloatingScores(platform::TextField& text);
    void onResize(platform::Event& event);
    void layout();
    // The stage's rows below the top bar.
    struct FreeBand {
        float top;
        float bottom;
    };
    static FreeBand freeBand();
    static float frameScale(const platform::Rectangle& drawn, const FreeBand& band);
    void placeFrameAndBoard();
    void publishOrigin();
    void openHelperPanel(const std::string& helper);
    void closeHelperPanel();
    static std::optional<platform::Rectangle> helperButtonArea(const std::string& helper);
    void disposeLevel();

    std::shared_ptr<Frame> _frame;
    std::shared_ptr<Board> _board;
    // The booster help over the board while an in-game booster is armed.
    std::shared_ptr<TutorialPanel> _helperPanel;
    platform::Rectangle _boardSpace;
    // The score texts still floating up.
    std::vector<std::weak_ptr<platform::TextField>> _floatingScores;
};

}  // namespace dromly
