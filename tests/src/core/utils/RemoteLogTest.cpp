/*
 * Covers what is sent to a remote log endpoint and what the on-screen logger keeps. The remote
 * cases replace the real post with a lambda that records the address and form, send a report
 * through the logger and inspect the recorded posts. The loggers keep their settings in static
 * state, so the fixture sets a full configuration before each test and clears it afterwards. The
 * on-screen case runs outside the fixture and does its own cleaning up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utils/LogUtil.h"
#include "core/utils/OnScreenLogger.h"
#include "core/utils/ViewUtil.h"
#include "platform/clock/VirtualClock.h"
#include "platform/codec/JsonText.h"

using namespace dromly;
using platform::Value;

namespace {

class RemoteLogTest : public ::testing::Test {
protected:
    struct Post {
        std::string url;
        Value form;
    };

    void SetUp() override {
        // The lambda captures the fixture, so it must be removed in TearDown before the fixture is
        // destroyed; otherwise a later log call would write into a dead object.
        LogUtil::setRemotePost([this](const std::string& url, const Value& form) {
            _posts.push_back({url, form});
        });
        platform::DeviceFacts iPhone;
        iPhone.osDescription = "iPhone OS 14.4 iPhone12,1";
        iPhone.runtimeVersion = "33.1";
        iPhone.playerType = "Desktop";
        ViewUtil::setDeviceFacts(iPhone);
        LogUtil::REMOTE_LOGGING_ENDPOINT = "https://log.dromly.test/log";
        LogUtil::setIsMobile(true);
        LogUtil::setIsFirstRun(false);
        LogUtil::setVer("v10.0.680");
        LogUtil::setUserId("GUEST_88");
    }
    void TearDown() override {
        LogUtil::setRemotePost(nullptr);
        LogUtil::REMOTE_LOGGING_ENDPOINT.reset();
        LogUtil::REMOTE_ERRORS_FILTER.reset();
        LogUtil::setIsMobile(false);
        LogUtil::setIsFirstRun(false);
        LogUtil::setVer("");
        LogUtil::setUserId("");
        ViewUtil::setDeviceFactsSource({});
    }
    // What `report` made the log post.
    std::vector<Post> posted(const Value& report) {
        // Clearing first means the result holds just the posts of this report. It is returned as a
        // copy, so it survives the next call.
        _posts.clear();
        LogUtil::logRemotely(report);
        return _posts;
    }

private:
    std::vector<Post> _posts;
};

const Value UNCAUGHT = Value::parse(
    R"json({"type":"Uncaught Error","name":"RangeError","error":"Error #1125: index 4 out of range 3","stack":"at Board/x()"})json");

TEST_F(RemoteLogTest, AReportCarriesEveryFieldOfTheForm) {
    auto posts = posted(UNCAUGHT);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].url, "https://log.dromly.test/log");
    // This reference points into posts, so it must not be used once posts is assigned again
    // further down.
    const Value& form = posts[0].form;
    EXPECT_EQ(form.size(), 6u) << form.dump();
    EXPECT_EQ(form["log"],
              R"({"type":"Uncaught Error","name":"RangeError","error":"Error #1125: index 4 out of range 3",)"
              R"json("stack":"at Board/x()"})json");
    EXPECT_EQ(form["userId"], "GUEST_88");
    EXPECT_EQ(form["platform"], "iOS");
    // The field holds JSON as text, so it is parsed before comparing. Model and system version
    // both come out of the one description "iPhone OS 14.4 iPhone12,1", and runtime joins the
    // version and the player type with a space.
    EXPECT_EQ(Value::parse(form["platformInfo"].get<std::string>()),
              Value::parse(R"({"platform":"iOS","model":"iPhone12,1","brand":"Apple","manufacturer":"Apple",)"
                           R"("os":"iOS 14.4","browser":"","runtime":"33.1 Desktop"})"));
    EXPECT_EQ(form["firstRun"], "false");
    EXPECT_EQ(form["ver"], "v10.0.680");

    LogUtil::setIsFirstRun(true);
    LogUtil::setIsMobile(false);
    posts = posted(Value::parse(R"({"type":"Merge Error"})"));
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].form["firstRun"], "true");
    // The device facts still describe an iPhone here; turning the mobile flag off is enough to
    // change the platform.
    EXPECT_EQ(posts[0].form["platform"], "FB");
    EXPECT_EQ(posts[0].form["log"], R"({"type":"Merge Error"})");
}

TEST_F(RemoteLogTest, WithoutAnEndpointOrAWayOutNothingIsSent) {
    LogUtil::REMOTE_LOGGING_ENDPOINT.reset();
    EXPECT_TRUE(posted(UNCAUGHT).empty());
    LogUtil::REMOTE_LOGGING_ENDPOINT = "https://log.dromly.test/log";
    // The endpoint is set again first, so this checks the missing post function alone.
    LogUtil::setRemotePost(nullptr);
    EXPECT_NO_THROW(LogUtil::logRemotely(UNCAUGHT));
}

TEST_F(RemoteLogTest, TheFilterListHoldsBackKnownErrors) {
    struct Case {
        const char* name;
        std::optional<std::vector<std::string>> filter;
        bool sent;
    };
    // An entry holds a report back when it occurs anywhere in the report's JSON text, and one
    // match is enough: "Error #3691" is absent but "Error #1125" is present, so nothing is sent.
    // User, device and version travel in other form fields and therefore do not match.
    const Case cases[] = {
        {"no list", std::nullopt, true},
        {"empty list", std::vector<std::string>{}, true},
        {"the empty text matches everything", std::vector<std::string>{""}, false},
        {"a text of the report", std::vector<std::string>{"Error #3691", "Error #1125"}, false},
        {"matching is case-sensitive", std::vector<std::string>{"error #1125"}, true},
        {"platform fields are not searched", std::vector<std::string>{"GUEST_88", "iPhone12,1", "v10.0.680"},
         true},
        {"keys of the JSON text are searched", std::vector<std::string>{"\"stack\":"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogUtil::REMOTE_ERRORS_FILTER = c.filter;
        EXPECT_EQ(posted(UNCAUGHT).size(), c.sent ? 1u : 0u);
    }
}

TEST(OnScreenLoggerTest, KeepsNothingWhileOffAndTheLastLinesWhenOn) {
    platform::VirtualClock clock;
    // The logger keeps a pointer to this local clock, so it has to be set to null before the test
    // returns.
    OnScreenLogger::setClock(&clock);
    OnScreenLogger::clear();
    OnScreenLogger::log("ignored");
    EXPECT_TRUE(OnScreenLogger::lines().empty());

    OnScreenLogger::enabled = true;
    clock.advance(1500);
    OnScreenLogger::log("tap", 2, true);
    // Each argument is followed by a space, the last one too, after the clock's time in
    // milliseconds.
    EXPECT_EQ(OnScreenLogger::lines(), std::vector<std::string>{"1500: tap 2 true "});
    for (int i = 0; i < 60; ++i)
        OnScreenLogger::log(i);
    auto lines = OnScreenLogger::lines();
    // 61 lines were logged and 50 are kept, so the oldest 11 are gone: the tap line and the
    // numbers 0 to 9. That leaves 10 in front.
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(lines.front(), "1500: 10 ");
    EXPECT_EQ(lines.back(), "1500: 59 ");

    OnScreenLogger::enabled = false;
    OnScreenLogger::clear();
    OnScreenLogger::setClock(nullptr);
}

}  // namespace
