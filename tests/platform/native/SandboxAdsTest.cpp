/*
 * Runs the sandbox advert mediation and advert consent on a clock moved by hand, and compares the
 * callbacks received with the expected order. A request queues its callbacks, which arrive from
 * the advance() that reaches their time, so the checks on them follow one. script() fixes the
 * outcome of a named operation beforehand, and an unscripted one answers at advance(0). Mediation
 * needs start() before a load can succeed; consent goes through initialise(), an information
 * update, loadForm() and showForm() in that order.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/NativeStage.h"
#include "platform/display/TextField.h"
#include "platform/native/SandboxAdMediation.h"
#include "platform/native/SandboxAdvertConsent.h"

using namespace platform;
using Step = SandboxService::Step;

namespace {

// Turns every advert callback into a line of text, so one vector comparison checks both which
// callbacks came and in what order. The callbacks hold this object's address, so it must stay
// alive and in place while an advert can still report.
struct AdLog {
    std::vector<std::string> calls;
    AdCallbacks callbacks() {
        return {[this](const std::string& n) { calls.push_back("ready:" + n); },
                [this](const std::string& e) { calls.push_back("failed:" + e); },
                [this] { calls.push_back("shown"); }, [this] { calls.push_back("completed"); },
                [this] { calls.push_back("dismissed"); }};
    }
};

AdMediationConfig config() {
    AdMediationConfig c;
    c.applicationId = "app";
    c.interstitialZoneId = "zone-interstitial";
    c.rewardedZoneId = "zone-rewarded";
    c.canRequestAds = "1";
    return c;
}

}  // namespace

TEST(SandboxAdMediationTest, ARewardedVideoPlaysForItsTimeThenCompletesAndIsDismissed) {
    LogCapture log;
    SandboxAdMediation ads;
    ads.setVideoDurationMs(30000);
    ads.start(config());
    EXPECT_EQ(ads.config().canRequestAds, "1");
    AdLog seen;
    // The scripted answer takes 1500 ms, so 1499 leaves the video not ready and one more
    // millisecond makes it ready.
    ads.script("loadRewarded", Step::answer(1500));
    ads.loadRewarded(seen.callbacks());
    ads.advance(1499);
    EXPECT_FALSE(ads.rewardedReady());
    ads.advance(1);
    EXPECT_TRUE(ads.rewardedReady());
    ads.showRewarded();
    // Showing uses up the loaded video at once, before time moves; another show needs another
    // load.
    EXPECT_FALSE(ads.rewardedReady());
    ads.advance(0);
    EXPECT_EQ(seen.calls, (std::vector<std::string>{"ready:SandboxNetwork", "shown"}));
    // The video started at the advance(0) above, so 29999 ms is one short of its 30000 and no
    // callback may be added yet.
    ads.advance(29999);
    EXPECT_EQ(seen.calls.size(), 2u);
    ads.advance(1);
    EXPECT_EQ(seen.calls,
              (std::vector<std::string>{"ready:SandboxNetwork", "shown", "completed", "dismissed"}));
    EXPECT_TRUE(log.contains("zone-rewarded for 30 s"));

    // With this set, the same video reports its dismissal before its completion. Code that listens
    // must cope with both orders and not settle the reward on dismissal alone.
    ads.setCompletionAfterDismissal(true);
    seen.calls.clear();
    ads.loadRewarded(seen.callbacks());
    ads.advance(0);
    ads.showRewarded();
    ads.advance(30000);
    EXPECT_EQ(seen.calls,
              (std::vector<std::string>{"ready:SandboxNetwork", "shown", "dismissed", "completed"}));
    EXPECT_EQ(ads.rewardedShown(), 2);
}

TEST(SandboxAdMediationTest, NoFillEarlyCloseAndShowingWhatIsNotReady) {
    SandboxAdMediation ads;
    AdLog seen;
    // Even this refusal waits for advance(); the call itself reports nothing.
    ads.loadRewarded(seen.callbacks());  // before the start
    ads.advance(0);
    EXPECT_EQ(seen.calls, (std::vector<std::string>{"failed:mediation not started"}));

    ads.start(config());
    ads.setZoneFill("zone-rewarded", false);
    seen.calls.clear();
    ads.loadRewarded(seen.callbacks());
    // Nothing is ready, so the show fails as well, and tells the callbacks handed over by the load
    // just before. One advance(0) brings both failures, in the order of the calls.
    ads.showRewarded();
    ads.advance(0);
    EXPECT_EQ(seen.calls, (std::vector<std::string>{"failed:no fill for zone zone-rewarded",
                                                    "failed:no rewarded video ready"}));

    ads.setZoneFill("zone-rewarded", true);
    ads.setVideoDurationMs(10000);
    seen.calls.clear();
    ads.loadRewarded(seen.callbacks());
    ads.advance(0);
    // A cancelled show closes the video halfway: 5000 of its 10000 ms. It is dismissed without
    // "completed", so no reward is due.
    ads.script("showRewarded", Step::cancel());
    ads.showRewarded();
    ads.advance(5000);
    EXPECT_EQ(seen.calls, (std::vector<std::string>{"ready:SandboxNetwork", "shown", "dismissed"}));

    seen.calls.clear();
    // A script entry applies to one call, so this failure replaces the answer of the next load
    // alone, although the zone has fill again.
    ads.script("loadRewarded", Step::fail("timeout"));
    ads.loadRewarded(seen.callbacks());
    ads.advance(0);
    EXPECT_EQ(seen.calls, (std::vector<std::string>{"failed:timeout"}));
}

TEST(SandboxAdMediationTest, InterstitialsShowAndAreDismissed) {
    SandboxAdMediation ads;
    ads.setInterstitialDurationMs(4000);
    ads.start(config());
    AdLog seen;
    // Callbacks come with a load, so a show before any load has nobody to inform and must pass
    // quietly.
    ads.showInterstitial();  // nothing loaded, no callbacks to tell
    ads.advance(0);
    EXPECT_TRUE(seen.calls.empty());
    ads.loadInterstitial(seen.callbacks());
    ads.advance(0);
    ASSERT_TRUE(ads.interstitialReady());
    ads.showInterstitial();
    ads.advance(3999);
    EXPECT_EQ(seen.calls, (std::vector<std::string>{"ready:SandboxNetwork", "shown"}));
    ads.advance(1);
    EXPECT_EQ(seen.calls.back(), "dismissed");
    EXPECT_EQ(ads.interstitialsShown(), 1);
}

TEST(SandboxAdvertConsentTest, ARegionThatAsksShowsTheFormOnceAndThenAllowsAdverts) {
    // The constructor argument says whether the region asks for consent; true here, false for the
    // second object below.
    SandboxAdvertConsent consent(true);
    ASSERT_TRUE(consent.supportsMobileAds());
    consent.setupMobileAds();
    std::vector<std::string> steps;
    consent.initialise([&] { steps.push_back("initialised"); });
    consent.advance(0);
    // Initialising alone leaves the status unknown and adverts forbidden. The information update
    // is what finds that consent is required.
    EXPECT_EQ(consent.consentStatus(), AdvertConsent::STATUS_UNKNOWN);
    EXPECT_FALSE(consent.canRequestAds());
    consent.requestInfoUpdate(
        [&] { steps.push_back("updated"); },
        [&](const std::string&, const std::string&) { steps.push_back("update failed"); });
    consent.advance(0);
    EXPECT_TRUE(consent.formAvailable());
    EXPECT_EQ(consent.consentStatus(), AdvertConsent::STATUS_REQUIRED);
    EXPECT_FALSE(consent.canRequestAds());
    consent.loadForm([&] { steps.push_back("loaded"); },
                     [&](const std::string&, const std::string&) { steps.push_back("load failed"); });
    consent.advance(0);
    consent.showForm([&] { steps.push_back("dismissed"); });
    consent.advance(0);
    EXPECT_EQ(steps, (std::vector<std::string>{"initialised", "updated", "loaded", "dismissed"}));
    EXPECT_EQ(consent.consentStatus(), AdvertConsent::STATUS_OBTAINED);
    EXPECT_TRUE(consent.canRequestAds());
    EXPECT_TRUE(consent.personalisedAds());

    // Where no consent is asked, the update alone allows adverts and no form is offered. Null
    // callbacks are accepted, and both requests may be queued before a single advance(0), which
    // handles them in order.
    SandboxAdvertConsent open(false);
    open.initialise(nullptr);
    open.requestInfoUpdate(nullptr, nullptr);
    open.advance(0);
    EXPECT_FALSE(open.formAvailable());
    EXPECT_TRUE(open.canRequestAds());
    EXPECT_EQ(open.consentStatus(), AdvertConsent::STATUS_NOT_REQUIRED);
}

TEST(SandboxAdvertConsentTest, FailuresAndADeclinedFormAreReported) {
    SandboxAdvertConsent consent(true);
    std::vector<std::string> steps;
    auto failed = [&](const std::string& id, const std::string& message) {
        steps.push_back("failed " + id + " " + message);
    };
    // Asked before initialise(), the update fails with id 1. The failed initialise() that follows
    // never calls its callback, so this is the sole entry in steps.
    consent.requestInfoUpdate(nullptr, failed);  // before initialising
    consent.script("initialise", Step::fail("no service"));
    consent.initialise([&] { steps.push_back("initialised"); });
    consent.advance(0);
    EXPECT_EQ(steps, (std::vector<std::string>{"failed 1 not initialised"}));

    consent.initialise(nullptr);
    // The code given to fail() reaches the callback as the id, here 3. The form failure below is
    // scripted without a code and arrives with id 2.
    consent.script("update", Step::fail("no network", "3"));
    consent.requestInfoUpdate(nullptr, failed);
    consent.advance(0);
    EXPECT_EQ(steps.back(), "failed 3 no network");
    // The previous script entry is spent, so this update succeeds and the failure reported next
    // comes from loadForm().
    consent.requestInfoUpdate(nullptr, failed);
    consent.script("loadForm", Step::fail("form error"));
    consent.loadForm(nullptr, failed);
    consent.advance(0);
    EXPECT_EQ(steps.back(), "failed 2 form error");

    consent.loadForm(nullptr, failed);
    // A declined form still ends in "dismissed" and still counts as shown; the choice is visible
    // only in personalisedAds(), which stays false.
    consent.script("form", Step::cancel());
    consent.showForm([&] { steps.push_back("dismissed"); });
    consent.advance(0);
    EXPECT_EQ(steps.back(), "dismissed");
    EXPECT_FALSE(consent.personalisedAds());
    EXPECT_EQ(consent.formsShown(), 1);
}

namespace {

// The countdown the advert's picture shows, "" when it shows none.
std::string countdownOn(const platform::NativeStage& stage) {
    // Looks one level deep, at the direct children of each overlay's content. The casts give null
    // for content or children of another kind, which are skipped, and rfind() from position 0
    // accepts text only where "Closes in" is its very beginning.
    for (const auto& overlay : stage.children()) {
        auto picture = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(overlay->content());
        if (!picture)
            continue;
        for (const auto& child : picture->children())
            if (auto text = std::dynamic_pointer_cast<platform::TextField>(child);
                text && text->text().rfind("Closes in", 0) == 0)
                return text->text();
    }
    return "";
}

}  // namespace

TEST(SandboxAdMediationTest, APlayingAdvertCoversTheRuntimesStageWithACountdown) {
    platform::NativeStage stage(450, 800);
    SandboxAdMediation ads;
    // The stage is passed by address and declared before the mediation, so it outlives the object
    // that draws on it.
    ads.showAdvertsOn(&stage);
    ads.setVideoDurationMs(3000);
    ads.setInterstitialDurationMs(2000);
    ads.start(config());
    AdLog seen;
    ads.loadInterstitial(seen.callbacks());
    ads.advance(0);
    EXPECT_TRUE(stage.children().empty()) << "nothing before it plays";
    ads.showInterstitial();
    ads.advance(0);
    ASSERT_EQ(stage.children().size(), 1u);
    EXPECT_EQ(stage.children()[0]->name(), "SandboxAdvert");
    EXPECT_FLOAT_EQ(stage.children()[0]->width(), 450);
    EXPECT_FLOAT_EQ(stage.children()[0]->height(), 800);
    EXPECT_EQ(countdownOn(stage), "Closes in 2 s");
    // The countdown follows advance(): 1000 of 2000 ms leaves 1 s, and the next 1000 removes the
    // overlay together with the dismissal.
    ads.advance(1000);
    EXPECT_EQ(countdownOn(stage), "Closes in 1 s");
    ads.advance(1000);
    EXPECT_TRUE(stage.children().empty()) << "gone when it is dismissed";
    EXPECT_EQ(seen.calls.back(), "dismissed");

    ads.loadRewarded(seen.callbacks());
    ads.advance(0);
    ads.script("showRewarded", Step::cancel());  // closed halfway
    ads.showRewarded();
    ads.advance(0);
    EXPECT_EQ(countdownOn(stage), "Closes in 2 s") << "half of 3 s, rounded up";
    // The cancelled video ends at 1500 ms, half of 3000, and its overlay must go as it does after
    // a full run.
    ads.advance(1500);
    EXPECT_TRUE(stage.children().empty());
}
