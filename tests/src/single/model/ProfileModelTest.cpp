/*
 * Checks the profile: the sale that counts down on the shared tick, the trophies, and the record
 * kept on the device. The fixture sets a sale length of 3600 and a clock that the tests advance by
 * hand. Events heard are noted in events, and the values of the sale ticks in cooldowns. A typical
 * test loads a profile, marks the calls queued so far, acts, and then compares the new calls, the
 * events and the device record.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelFixture.h"
#include "StallingClock.h"
#include "single/events/ProductEvent.h"
#include "single/events/ProfileEvent.h"
#include "single/model/ProfileModel.h"

namespace dromly::testing {
namespace {

using platform::Value;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class ProfileModelTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        start(withSaleDuration(defaultConfig()));
        listen({ProfileEvent::TICK, ProfileEvent::SALE_COOLDOWN_TICK, ProductEvent::SPECIAL_SALE_UPDATED});
        onEventSeen = [this](platform::Event& event) {
            // Only the sale tick is cast: the listener also hears a ProductEvent type, for which
            // this cast would be wrong.
            if (event.type() == ProfileEvent::SALE_COOLDOWN_TICK)
                cooldowns.push_back(static_cast<ProfileEvent&>(event).cooldown());
        };
    }
    static Value withSaleDuration(Value config) {
        config["SPECIAL_SALE_COOLDOWN"] = 3600;
        return config;
    }
    ProfileModel& profile() { return Context::profileModel(); }
    // The calls queued since `markCalls`.
    void markCalls() { _callsBefore = queued().size(); }
    // Copies from the mark to the end; without markCalls the mark is 0 and the whole queue comes
    // back. The queue must not have shrunk since the mark, or the range would start behind its
    // end.
    std::vector<Value> newCalls() {
        std::vector<Value> all = queued();
        return {all.begin() + static_cast<std::ptrdiff_t>(_callsBefore), all.end()};
    }
    // Both lists are emptied after the load, so events raised by loading do not count in the test.
    void withSale(const std::string& saleId, int cooldown) {
        profile().loadProfile(
            {{"trophies", Value::array()}, {"specialSale", {{"saleId", saleId}, {"cooldown", cooldown}}}});
        events.clear();
        cooldowns.clear();
    }

    std::vector<int32_t> cooldowns;

private:
    std::size_t _callsBefore = 0;
};

TEST_F(ProfileModelTest, TheSharedTickBeatsEverySecondBeforeAnyProfile) {
    events.clear();
    for (int second = 0; second < 3; ++second)
        clock.advance(ProfileModel::TICK_MS);
    EXPECT_THAT(events, ElementsAre(ProfileEvent::TICK, ProfileEvent::TICK, ProfileEvent::TICK));
    EXPECT_FALSE(profile().hasProfile());
    EXPECT_FALSE(profile().isDeal());
}

TEST_F(ProfileModelTest, ARunningSaleCountsDownOnceATickToItsEnd) {
    struct Case {
        int cooldown;
        std::vector<int32_t> ticks;
        std::vector<std::string> events;
        bool runsAfter;
    };
    const std::vector<Case> cases = {
        {5, {4}, {ProfileEvent::TICK, ProfileEvent::SALE_COOLDOWN_TICK}, true},
        {1,
         {0},
         {ProfileEvent::TICK, ProfileEvent::SALE_COOLDOWN_TICK, ProductEvent::SPECIAL_SALE_UPDATED},
         false},
        {0, {}, {ProfileEvent::TICK}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cooldown);
        withSale("3001", c.cooldown);
        clock.advance(ProfileModel::TICK_MS);
        EXPECT_THAT(cooldowns, ElementsAreArray(c.ticks));
        EXPECT_THAT(events, ElementsAreArray(c.events));
        EXPECT_EQ(profile().isDeal(), c.runsAfter);
        // A sale that runs out loses its id, but one loaded with 0 left keeps it although it is no
        // deal.
        EXPECT_EQ(profile().getSaleId().has_value(), c.runsAfter || c.cooldown == 0);
    }
}

// The second model has its own clock but is heard by the same listener, so cooldowns still fills.
// The first tick gives 100 - 1 = 99; the jump of 30 ticks then gives 99 - 30 = 69, told in one
// event, not thirty.
TEST_F(ProfileModelTest, ThirtySecondsOfStandingStillTakeThirtyOffInOneSaleTick) {
    StallingClock stalled;
    ProfileModel model(stalled);
    model.loadProfile({{"specialSale", {{"saleId", "3001"}, {"cooldown", 100}}}});
    stalled.jump(ProfileModel::TICK_MS);
    EXPECT_EQ(model.getSaleCooldown(), 99) << "the first tick counts one second";
    cooldowns.clear();
    stalled.jump(30 * ProfileModel::TICK_MS);
    EXPECT_EQ(model.getSaleCooldown(), 69);
    EXPECT_THAT(cooldowns, ElementsAre(69));
}

TEST_F(ProfileModelTest, EnablingASaleTellsTheServerByNumberAndStartsTheFullCountdown) {
    // Loading null still counts as having a profile, which a sale needs; the next test leaves the
    // load out and nothing starts.
    profile().loadProfile(nullptr);
    markCalls();
    events.clear();
    profile().enableSpecialSale("3001");
    EXPECT_THAT(newCalls(),
                ElementsAre(Value{{"endpoint", "enableSpecialSale"}, {"params", {{"saleId", 3001}}}}));
    EXPECT_EQ(profile().getSaleCooldown(), 3600);
    EXPECT_EQ(profile().getSaleId(), "3001");
    EXPECT_THAT(events, ElementsAre(ProductEvent::SPECIAL_SALE_UPDATED, ProfileEvent::SALE_COOLDOWN_TICK));
    EXPECT_THAT(cooldowns, ElementsAre(3600));
    EXPECT_EQ(deviceRecord()["profile"]["specialSale"]["cooldown"], 3600);
}

TEST_F(ProfileModelTest, WithoutAProfileASaleDoesNotStart) {
    markCalls();
    events.clear();
    profile().enableSpecialSale("3001");
    EXPECT_THAT(newCalls(), IsEmpty());
    EXPECT_FALSE(profile().isDeal());
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(ProfileModelTest, DisablingTheBoughtSaleTellsTheServerAndEndsItHere) {
    withSale("3001", 500);
    markCalls();
    profile().disableSpecialSale("3001");
    EXPECT_THAT(newCalls(),
                ElementsAre(Value{{"endpoint", "disableSpecialSale"}, {"params", {{"saleId", 3001}}}}));
    EXPECT_FALSE(profile().isDeal());
    EXPECT_EQ(profile().getSaleId(), std::nullopt);
    EXPECT_THAT(events, ElementsAre(ProductEvent::SPECIAL_SALE_UPDATED));
    EXPECT_TRUE(deviceRecord()["profile"]["specialSale"].is_null());
}

// 7 is already held, so it causes no call; 9 is new, causes one, and joins 7 in the record.
TEST_F(ProfileModelTest, ATrophyIsAwardedOnce) {
    profile().loadProfile({{"trophies", {7}}});
    markCalls();
    profile().awardTrophy(7);
    EXPECT_THAT(newCalls(), IsEmpty());
    profile().awardTrophy(9);
    EXPECT_THAT(profile().trophies(), ElementsAre(7, 9));
    ASSERT_EQ(newCalls().size(), 1U);
    EXPECT_EQ(newCalls()[0]["endpoint"], "awardTrophy");
    EXPECT_EQ(deviceRecord()["profile"]["trophies"], Value({7, 9}));
}

// Bad parts are dropped one by one: "x" goes and 3 stays, and a sale that is a string counts as
// none.
TEST_F(ProfileModelTest, AMalformedRecordKeepsItsGoodKeys) {
    profile().loadProfile({{"trophies", {3, "x"}}, {"specialSale", "soon"}});
    EXPECT_THAT(profile().trophies(), ElementsAre(3));
    EXPECT_FALSE(profile().isDeal());
}

}  // namespace
}  // namespace dromly::testing
