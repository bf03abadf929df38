// What the boss shows when the board draws itself: the floe, the health bar,
// the yeti and the toy from back to front; the bag and the shield holding
// the cube of its immunity colour, or gone when it has none and throws
// nothing; the health bar's frame and text as it takes hits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/GAFClip.h"
#include "platform/display/TextField.h"
#include "single/board/objects/TaskItemBoss.h"
#include "single/board/runtime/GafClipPort.h"
#include "tests/src/single/board/EngineFixture.h"

namespace dromly::testing {
namespace {

using Id = GameObjectId;
using platform::Value;

// Plays a three-by-three level with the boss set at cell (0, 0), then reads the clips that stand
// on the stage rather than the boss's own answers about them. playBoss() builds the level, yeti()
// reaches the main clip through the boss's animation, and part() finds a neighbouring clip by its
// timeline together with its depth.
class BossOnStageTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        withView();
        for (const std::string& sound :
             {TaskItemBoss::HIT_SOUND, TaskItemBoss::DEATH_SOUND, TaskItemBoss::TOSS_SOUND})
            registerSound(sound);
    }
    // The boss comes from the taskitems setting, not from the rows, which hold plain cubes in its
    // cells. The cast gives null when cell (0, 0) holds anything else, so a caller has to check
    // the result first.
    std::shared_ptr<TaskItemBoss> playBoss(int32_t lives, int32_t immunity, Value bossThrow = Value()) {
        Value settings = {{"taskitems",
                           {{{"objectType", Id::OBJECT_TASKITEM_BOSS},
                             {"cellX", 0},
                             {"cellY", 0},
                             {"lives", lives},
                             {"featuredObjectColor", immunity}}}}};
        // A null bossThrow leaves the key out altogether, so the level has no throw settings at
        // all rather than empty ones.
        if (!bossThrow.is_null())
            settings["bossThrow"] = std::move(bossThrow);
        playLevel({"1 1 2", "1 1 3", "2 3 4"}, {{Id::OBJECT_TASKITEM_BOSS, 1}}, 10, std::move(settings));
        return std::dynamic_pointer_cast<TaskItemBoss>(GameFieldView::getObjectFromCell(0, 0));
    }
    // The raw pointer does not keep the clip alive. Null means that the animation is missing or is
    // not a GafClipPort.
    static platform::GAFClip* yeti(const TaskItemBoss& boss) {
        const auto* drawn = dynamic_cast<const GafClipPort*>(boss.animation());
        return drawn ? drawn->clip().get() : nullptr;
    }
    // The boss's drawn clip of a timeline, and where it lies back to front.
    static std::pair<platform::GAFClip*, int> part(const TaskItemBoss& boss, const std::string& timeline) {
        platform::Sprite* box = boss.container();
        // The child index serves as the depth: a higher index is drawn later and so lies on top.
        // The first clip with the timeline wins; when none matches, or the boss has no container,
        // the answer is null and -1.
        for (int i = 0; box && i < box->numChildren(); ++i) {
            if (auto* clip = dynamic_cast<platform::GAFClip*>(box->getChildAt(i));
                clip && clip->timelineId() == timeline)
                return {clip, i};
        }
        return {nullptr, -1};
    }
};

TEST_F(BossOnStageTest, TheFloeAndTheBarLieUnderTheYetiAndTheToyOverIt) {
    auto boss = playBoss(4, GameConsts::OBJECT_COLOR_GREEN);
    ASSERT_TRUE(boss && yeti(*boss));
    const int ice = part(*boss, TaskItemBoss::ICE).second;
    const int bar = part(*boss, TaskItemBoss::HEALTH_BAR).second;
    const int main = part(*boss, TaskItemBoss::CLIP).second;
    const int toy = part(*boss, TaskItemBoss::TOY).second;
    // This has to come before the comparisons: a missing floe would give -1, and -1 < bar would
    // pass.
    ASSERT_TRUE(ice >= 0 && bar >= 0 && main >= 0 && toy >= 0);
    EXPECT_LT(ice, bar);
    EXPECT_LT(bar, main);
    EXPECT_LT(main, toy);
    EXPECT_FALSE(part(*boss, TaskItemBoss::TOY).first->visible());
    EXPECT_FLOAT_EQ(yeti(*boss)->x(), 6);
    EXPECT_FLOAT_EQ(yeti(*boss)->scaleX(), 0.9f);
}

TEST_F(BossOnStageTest, TheBagAndTheShieldHoldTheCubeOfItsColourOrGoWithNeitherColourNorThrows) {
    const Value throws = {{"throwObjects", {{{"objectType", Id::OBJECT_TASKITEM_CAGE}, {"rate", 1}}}},
                          {"throwInterval", 2}};
    struct Case {
        const char* name;
        int32_t immunity;
        Value throws;
        bool bag;
        int frame;  // of the bag and the shield, counted from 0
        bool shield;
        float yetiX;
    };
    // Colour 3 is expected at frame 2 and no colour at frame 5, with or without throws. The yeti
    // stands at 16 instead of 6 in the one case where both the bag and the shield are gone.
    for (const Case& c : {Case{"immune to green", 3, Value(), true, 2, true, 6},
                          Case{"no colour, throws", 0, throws, true, 5, false, 6},
                          Case{"no colour, no throws", 0, Value(), false, 5, false, 16}}) {
        auto boss = playBoss(4, c.immunity, c.throws);
        platform::GAFClip* clip = yeti(*boss);
        ASSERT_TRUE(clip) << c.name;
        frames(30);  // the yeti plays on: the frames it shows keep what the boss chose
        auto bag = clip->nestedClip(TaskItemBoss::BAG);
        auto shield = clip->nestedClip(TaskItemBoss::SHIELD);
        ASSERT_TRUE(bag && shield) << c.name;
        EXPECT_EQ(bag->visible(), c.bag) << c.name;
        EXPECT_EQ(shield->visible(), c.shield) << c.name;
        EXPECT_EQ(bag->currentFrame(), c.frame) << c.name;
        EXPECT_EQ(shield->currentFrame(), c.frame) << c.name;
        EXPECT_FALSE(bag->isPlaying()) << c.name;
        EXPECT_FLOAT_EQ(clip->x(), c.yetiX) << c.name;
    }
}

TEST_F(BossOnStageTest, TheHealthBarStopsAtTheFrameOfTheDamageAndSaysWhatIsLeft) {
    auto boss = playBoss(4, 0);
    platform::GAFClip* bar = part(*boss, TaskItemBoss::HEALTH_BAR).first;
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->visible());
    auto text = bar->textField(TaskItemBoss::PERCENT_TEXT);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "100%");
    EXPECT_EQ(bar->currentFrame(), 0);
    // Two of four lives go, which leaves 50%. BossesTest expects healthBarFrame() to answer 10 for
    // the same damage; the clip counts from 0, so it rests at 9.
    boss->onExplode();
    frames(20);
    boss->onExplode();
    frames(20);
    EXPECT_EQ(text->text(), "50%");
    EXPECT_EQ(bar->currentFrame(), 9) << "frame 10, counted from 1";
    EXPECT_FALSE(bar->isPlaying());
}

}  // namespace
}  // namespace dromly::testing
