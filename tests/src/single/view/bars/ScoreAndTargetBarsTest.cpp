/*
 * Checks the text of the score bar and of the target bar. The score bar is refreshed by a score
 * event after the model has changed, while the target bar is made first and filled when the model
 * starts level 7. Where the target appears depends on the level's mode: joined to the label for a
 * tasks level, in its own field for a score level.
 */
#include <memory>
#include <string>

#include "BarsFixture.h"
#include "core/managers/LangManager.h"
#include "single/events/ScoreEvent.h"
#include "single/view/bars/ScoreBar.h"
#include "single/view/bars/TargetBar.h"

namespace dromly::testing {
namespace {

using ScoreBarTest = BarsFixture;

TEST_F(ScoreBarTest, ADashBeforeTheFirstScoreThenTheScoreInGroupsOfThree) {
    auto bar = std::make_shared<ScoreBar>();
    EXPECT_EQ(bar->txtScore()->text(), "-");
    // The cases sit on both sides of each new separator: 999 has none, 1000 gets the first and
    // 1234567 needs two.
    const std::pair<int32_t, std::string> cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {123456, "123,456"}, {1234567, "1,234,567"}};
    for (const auto& [score, text] : cases) {
        Context::gameModel().setScore(score);
        ScoreEvent update(ScoreEvent::SCORE_UPDATE);
        Context::dispatcher()->dispatchEvent(update);
        EXPECT_EQ(bar->txtScore()->text(), text) << score;
    }
    bar->dispose();
}

using TargetBarTest = BarsFixture;

TEST_F(TargetBarTest, OnAPhoneATasksLevelPutsTheTargetInTheLabelAndLeavesTheValueEmpty) {
    levelSeven({10, 50, 100});
    auto bar = std::make_shared<TargetBar>();
    // The bar has to exist before the level starts, since the start is what fills in its texts.
    Context::gameModel().startGame(7);
    const std::string target = std::to_string(Context::gameModel().targetScore());
    EXPECT_EQ(bar->lblTarget()->text(), Context::langManager().getLang("targetScore_label") + " " + target);
    // The empty value field keeps the target from being shown twice.
    EXPECT_EQ(bar->txtTarget()->text(), "");
    bar->dispose();
}

TEST_F(TargetBarTest, InAScoreLevelTheValueHoldsTheTarget) {
    platform::Value settings = {{"score", 100}, {"moves", 20}, {"objectTypes", {1, 2, 3}}, {"tasks", {}}};
    // Level 7 is written out here to give it the mode "score"; its task list is empty.
    Context::levelsModel().loadLevels(platform::Value::array(
        {platform::Value::array({7, "score", {10, 50, 100}, settings, {"1 2 3", "3 2 1"}, "0,0", 1})}));
    auto bar = std::make_shared<TargetBar>();
    Context::gameModel().startGame(7);
    EXPECT_EQ(bar->lblTarget()->text(), Context::langManager().getLang("targetScore_label"));
    EXPECT_EQ(bar->txtTarget()->text(), std::to_string(Context::gameModel().targetScore()));
    bar->dispose();
}

}  // namespace
}  // namespace dromly::testing
