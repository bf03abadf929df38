#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BotOptions.h"
#include "platform/display/Sprite.h"
#include "platform/signal/Lifetime.h"
#include "platform/value/Value.h"

namespace platform {
class Event;
}

namespace dromly {
class GameController;
class LevelVO;
class RigSystemRateView;
class RigSystemView;
class TimeLeftBar;
}  // namespace dromly

namespace dromly::bot {

class BotShell;

// One goal of the level: its target type, what the level asks for and what
// is still missing (to arrive at the goals bar).
struct GoalCount {
    int32_t target = 0;
    int32_t amount = 0;
    int32_t left = 0;
};

// One level played on the shell's board the way the game screen runs it,
// without the show: the game model starts the level (the difficulty mode is
// chosen meanwhile), a board controller is made and builds it on layers of
// its own, the engine starts and the difficulty estimate with it, the pause and
// the held physics of the level start are let go, and the boosters chosen
// before the level land. The engine then runs on the stage's frames.
//
// A tap may arm an in-game booster first, as the boosters bar does: one is
// taken from the player's stock (9 of each at the start), the game model
// holds it armed until the board says it was used, and the tap applies it.
//
// The runner waits for decision points: frames on which the board has
// settled (or, on a level that reshuffles at every settling, frames on
// which only the pending reshuffle keeps it from settling) and the tap gate
// is open. The out-of-moves alert is answered by giving up.
//
// A level against the clock counts its time as the game screen does, with
// the time bar on the stage's clock from the level's start: the time runs
// while the board settles and the strategy chooses, no move starts once it
// is up, and the out-of-time alert is answered by giving up.
class LevelRun {
public:
    // Where a wait ended.
    enum class Stop { Decision, Ended, Stuck };
    // Seconds of simulated time a wait takes before the run counts as stuck.
    static constexpr double STUCK_SECONDS = 300;

    static constexpr int32_t BOOSTERS_OWNED = 9;

    // `boosters`: those chosen on the start panel.
    LevelRun(BotShell& shell, int32_t level, std::vector<std::string> boosters = {});
    ~LevelRun();
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    // False when the level could not be started (no such level).
    bool started() const { return _started; }
    int32_t level() const { return _level; }
    // Steps frames (at least one) until a decision point, the level's end or
    // the bound of simulated time.
    Stop advance();
    // The cell is on the board and the controller takes taps now.
    bool canTap(const Tap& tap) const;
    static bool isOnBoard(const Tap& tap);
    // Hands the tap to the controller's move pipeline on the next frame, as
    // the game's stage hands over a touch; false when the gate refuses it now.
    bool tap(const Tap& tap);
    // Whether the last tap made a move (known once its move has finished).
    bool lastTapMadeMove() const;

    // After the end: the level's summary as the game keeps it; null before.
    const platform::Value& summary() const { return _summary; }
    bool ended() const { return !_summary.is_null(); }
    int64_t frames() const { return _frames; }
    // Simulated milliseconds since the run began.
    double milliseconds() const;
    // The moves left on the frame every goal was reached, before they turn
    // into bonus bombs; none while a goal is open.
    std::optional<int32_t> movesLeftAtGoals() const { return _movesLeftAtGoals; }
    // The level's goals as they stand now, in the level's order.
    std::vector<GoalCount> goals() const;
    // The difficulty system's two panels, made as the board view makes them
    // (here whatever the master switch says, so that their figures can be
    // printed; switched off they run nothing).
    const std::shared_ptr<RigSystemView>& rigSystemView() const { return _rigSystemView; }
    const std::shared_ptr<RigSystemRateView>& rigSystemRateView() const { return _rigSystemRateView; }
    // The seconds left on the clock of a level against the clock; none in
    // other levels.
    std::optional<int32_t> timeLeft() const;
    // The board and the gates as the log of a stuck run says them.
    std::string boardState() const;
    // What kept the board from settling when the last wait ran out.
    const std::string& stuckReason() const { return _stuckReason; }

private:
    void startLevel(const LevelVO& record);
    void step();
    bool atDecisionPoint();
    bool nearlySettled() const;
    void onAlert(platform::Event& event);
    void onOutOfTime(platform::Event& event);
    void onStartGame(platform::Event& event);
    void onActivateHelper(platform::Event& event);
    void onHelperSpent(platform::Event& event);
    void listenToBoosters(bool add);
    static void stockBoosters();
    static void arm(const std::string& booster);
    void onEnterFrame(platform::Event& event);
    void giveUp();
    void listen(bool add);

    BotShell& _shell;
    int32_t _level;
    std::vector<std::string> _boosters;
    bool _started = false;
    bool _autoreshuffle = false;
    std::unique_ptr<GameController> _controller;
    std::shared_ptr<RigSystemView> _rigSystemView;
    std::shared_ptr<RigSystemRateView> _rigSystemRateView;
    std::shared_ptr<TimeLeftBar> _timeLeftBar;
    platform::SpritePtr _objectsLayer;
    platform::SpritePtr _charactersLayer;
    platform::Value _summary;
    // Each goal's amount at the start.
    std::vector<int32_t> _goalAmounts;
    double _startMs = 0;
    int64_t _frames = 0;
    bool _nearlySettledBefore = false;
    // The alert that waits for an answer: the ending giving up gives.
    std::optional<std::string> _givingUp;
    std::optional<Tap> _pendingTap;
    std::optional<int32_t> _movesLeftAtGoals;
    std::string _stuckReason;
    platform::Lifetime _lifetime;
};

}  // namespace dromly::bot
