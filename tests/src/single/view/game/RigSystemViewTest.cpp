/*
 * Puts the two rig panels on a live board without drawing it: a test starts an attempt, makes both
 * panels hidden, writes work and moves into the game model and dispatches the statistics event.
 * The statistics panel's handler runs the rig update, so results are read from Rig's static state
 * as well as from the panels' texts and visibility. Two static switches matter: the master switch
 * gates the update itself, the debug switch only the display. Panels have to exist, undisposed,
 * before the event goes out, or the board change leaves no trace in Rig.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/events/GameEvent.h"
#include "single/model/GameModel.h"
#include "single/model/RigSystemManager.h"
#include "single/model/vos/TaskVO.h"
#include "single/view/game/RigSystemRateView.h"
#include "single/view/game/RigSystemView.h"
#include "tests/src/single/board/RigFixture.h"

namespace dromly::testing {
namespace {

const std::vector<std::string> BLANK_LINES(5, " ");

class RigSystemViewTest : public RigFixture {
protected:
    // Tests that already disposed their panels come through here again, so dispose has to stand a
    // second call. The null checks cover a test that stops before makePanels.
    void TearDown() override {
        if (_stats)
            _stats->dispose();
        if (_rates)
            _rates->dispose();
        RigFixture::TearDown();
    }
    // The two panels as the board view makes them: hidden.
    void makePanels() {
        _rates = std::make_shared<RigSystemRateView>();
        _rates->setVisible(false);
        _stats = std::make_shared<RigSystemView>();
        _stats->setVisible(false);
    }
    // A settled board, with the work left and the moves left in percent.
    static void settledBoard(int32_t movesPercent, int32_t workPercent) {
        // The task's achieved value counts down here: it holds what is still to do. Count and
        // percentage agree in the expected texts, as in "85 (85%)", so the figures work as percent
        // only for an attempt whose totals are 100.
        Context::gameModel().tasks()[0]->setAchieved(workPercent);
        Context::gameModel().setMovesLeft(movesPercent);
        GameEvent stats(GameEvent::RIG_STATS_UPDATE);
        Context::dispatcher()->dispatchEvent(stats);
    }
    std::shared_ptr<RigSystemView> _stats;
    std::shared_ptr<RigSystemRateView> _rates;
};

TEST_F(RigSystemViewTest, WithoutTheDebugSwitchNothingShowsYetEverySettledBoardIsUpdated) {
    start(Attempt::of(3));
    makePanels();
    settledBoard(80, 100);
    EXPECT_EQ(Rig::getCurrentMatchesNeededCount(), 100);
    EXPECT_EQ(Rig::getRigLevel(), 3) << "the update ran and set the spawn rates";
    // Sorting makes the check independent of which colour received the low rate.
    EXPECT_EQ(sortedRates(), std::vector<int32_t>({1, 49, 49}));
    settledBoard(0, 3);
    EXPECT_TRUE(Rig::getWinIn4MovesFlag()) << "no move left: a check update judged the attempt";
    EXPECT_FALSE(_stats->visible());
    EXPECT_FALSE(_rates->visible());
    EXPECT_EQ(_stats->texts(), BLANK_LINES);
    EXPECT_EQ(_rates->rateTexts(), BLANK_LINES);
}

TEST_F(RigSystemViewTest, WithTheMasterSwitchOffTheStatisticsPanelRunsNoUpdate) {
    start(Attempt::of(3));
    makePanels();
    Rig::RIG_SYSTEM_ENABLED = false;
    Rig::DEBUG_RIG_SYSTEM = true;
    // An update would have brought the needed count down to 40; that it stays at 100 proves none
    // ran. The debug switch is on, so the hidden panels can only be due to the master switch.
    settledBoard(80, 40);
    EXPECT_EQ(Rig::getCurrentMatchesNeededCount(), 100) << "the estimate of the level's start";
    EXPECT_EQ(Rig::getRigLevel(), 0);
    EXPECT_FALSE(_stats->visible());
    EXPECT_FALSE(_rates->visible());
    // The rate panel on its own event does nothing either.
    GameEvent rates(GameEvent::RIG_RATES_UPDATE);
    Context::dispatcher()->dispatchEvent(rates);
    EXPECT_FALSE(_rates->visible());
}

TEST_F(RigSystemViewTest, WithTheDebugSwitchBothPanelsShowTheFiguresOfTheSameUpdate) {
    struct Case {
        const char* name;
        Attempt attempt;
        int32_t movesPercent;
        int32_t workPercent;
        std::vector<std::string> lines;
        std::vector<std::string> rates;
    };
    // The cases lie on both sides of the player-ahead line: 85 needed with 90 moves is ahead,
    // while 100 with 80, and also 100 with 100, is not. The 16 equals kick 6 plus two steps of 5
    // at level 3. Three equal colours get 33 each, and the absent ones 0.
    const std::vector<Case> cases = {
        {"red, green and blue at equal rates",
         Attempt::of(3).withColorTypes({1, 3, 4}),
         90,
         85,
         {"MATCHES NEEDED: 85 (85%)", "MOVES LEFT: 90(90%)", "IS PLAYER AHEAD: true", "RIG ACTIVE: false",
          "WIN IN 4 MOVES: false [0]"},
         {"R=33", "Y=0", "G=33", "B=33", "P=0"}},
        {"regular level 3 with kick 6 and step 5",
         Attempt::of(3),
         80,
         100,
         {"MATCHES NEEDED: 100 (100%)", "MOVES LEFT: 80(80%)", "IS PLAYER AHEAD: false",
          "RIG ACTIVE: true [16]", "WIN IN 4 MOVES: false [0]"},
         {}},
        {"easy mode at P 0",
         Attempt::of(4, Rig::RIG_MODE_EASY),
         100,
         100,
         {"MATCHES NEEDED: 100 (100%)", "MOVES LEFT: 100(100%)", "IS PLAYER AHEAD: false",
          "RIG ACTIVE: true (-5% to 5%)", "WIN IN 4 MOVES: false [0]"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.attempt);
        Rig::DEBUG_RIG_SYSTEM = true;
        makePanels();
        settledBoard(c.movesPercent, c.workPercent);
        EXPECT_TRUE(_stats->visible());
        EXPECT_TRUE(_rates->visible());
        EXPECT_EQ(_stats->texts(), c.lines);
        // An empty list means that the case does not fix the rates.
        if (!c.rates.empty()) {
            EXPECT_EQ(_rates->rateTexts(), c.rates);
        }
        EXPECT_EQ(_rates->modeText(), Rig::rigModeStats());
        EXPECT_NE(_rates->modeText().find("6.Rig mode: " + c.attempt.mode), std::string::npos);
        // Without this the old panels would still listen in the next pass and update the shared
        // Rig state alongside the new ones.
        _stats->dispose();
        _rates->dispose();
        Rig::restoreDefaults();
    }
}

TEST_F(RigSystemViewTest, ADisposedPanelHearsNoMore) {
    start(Attempt::of(3));
    Rig::DEBUG_RIG_SYSTEM = true;
    makePanels();
    _stats->dispose();
    _rates->dispose();
    // The same figures give rig level 3 in the first test, where the panels still listen.
    settledBoard(80, 100);
    EXPECT_EQ(Rig::getRigLevel(), 0) << "no panel ran the update";
    EXPECT_FALSE(_rates->visible());
}

}  // namespace
}  // namespace dromly::testing
