#include <gtest/gtest.h>

#include "core/utils/LogUtil.h"
#include "core/utils/OnScreenLogger.h"
#include "core/utils/ViewUtil.h"
#include "platform/clock/VirtualClock.h"
#include "platform/codec/JsonText.h"
#include "tests/src/core/service/ServiceTestSupport.h"

using namespace dromly;
using platform::Value;

namespace {

class RemoteLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServiceCaller::setHttpClient(_client);
        platform::DeviceFacts iPhone;
        iPhone.osDescription = "iPhone OS 14.4 iPhone12,1";
        iPhone.runtimeVersion = "33.1";
        iPhone.playerType = "Desktop";
        ViewUtil::setDeviceFacts(iPhone);
        LogUtil::REMOTE_LOGGING_ENDPOINT = _server.url("/log");
        LogUtil::setIsMobile(true);
        LogUtil::setIsFirstRun(false);
        LogUtil::setVer("v10.0.680");
        LogUtil::setUserId("GUEST_88");
    }
    void TearDown() override {
        LogUtil::REMOTE_LOGGING_ENDPOINT.reset();
        LogUtil::REMOTE_ERRORS_FILTER.reset();
        LogUtil::setIsMobile(false);
        LogUtil::setIsFirstRun(false);
        LogUtil::setVer("");
        LogUtil::setUserId("");
        ViewUtil::setDeviceFactsSource({});
        resetServiceSettings();
    }
    // Every report posted by `report`, once the client has nothing left out.
    std::vector<LoopbackHttpServer::Received> posted(const Value& report) {
        std::size_t before = _server.received().size();
        LogUtil::logRemotely(report);
        for (int i = 0; i < 300 && _client->pending() > 0; ++i)
            _client->wait(100);
        auto all = _server.received();
        return {all.begin() + static_cast<long>(before), all.end()};
    }

    LoopbackHttpServer _server;
    std::shared_ptr<platform::CurlHttpClient> _client = std::make_shared<platform::CurlHttpClient>();
};

const Value UNCAUGHT = Value::parse(
    R"json({"type":"Uncaught Error","name":"RangeError","error":"Error #1125: index 4 out of range 3","stack":"at Board/x()"})json");

TEST_F(RemoteLogTest, AReportCarriesEveryFieldOfTheForm) {
    auto requests = posted(UNCAUGHT);
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/log");
    EXPECT_EQ(request.headers.at("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(formField(request.body, "log"),
              R"({"type":"Uncaught Error","name":"RangeError","error":"Error #1125: index 4 out of range 3",)"
              R"json("stack":"at Board/x()"})json");
    EXPECT_EQ(formField(request.body, "userId"), "GUEST_88");
    EXPECT_EQ(formField(request.body, "platform"), "iOS");
    EXPECT_EQ(Value::parse(formField(request.body, "platformInfo")),
              Value::parse(R"({"platform":"iOS","model":"iPhone12,1","brand":"Apple","manufacturer":"Apple",)"
                           R"("os":"iOS 14.4","browser":"","runtime":"33.1 Desktop"})"));
    EXPECT_EQ(formField(request.body, "firstRun"), "false");
    EXPECT_EQ(formField(request.body, "ver"), "v10.0.680");

    LogUtil::setIsFirstRun(true);
    LogUtil::setIsMobile(false);
    requests = posted(Value::parse(R"({"type":"Merge Error"})"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(formField(requests[0].body, "firstRun"), "true");
    EXPECT_EQ(formField(requests[0].body, "platform"), "FB");
    EXPECT_EQ(formField(requests[0].body, "log"), R"({"type":"Merge Error"})");
}

TEST_F(RemoteLogTest, WithoutAnEndpointNothingIsSent) {
    LogUtil::REMOTE_LOGGING_ENDPOINT.reset();
    EXPECT_TRUE(posted(UNCAUGHT).empty());
    EXPECT_EQ(_client->pending(), 0u);
}

TEST_F(RemoteLogTest, TheFilterListHoldsBackKnownErrors) {
    struct Case {
        const char* name;
        std::optional<std::vector<std::string>> filter;
        bool sent;
    };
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

TEST_F(RemoteLogTest, AReportThatCannotBePostedIsLostQuietly) {
    LogUtil::REMOTE_LOGGING_ENDPOINT = "http://127.0.0.1:" + std::to_string(refusedPort()) + "/log";
    std::vector<std::string> lines;
    LogUtil::setConsole([&](const std::string& line) { lines.push_back(line); });
    EXPECT_TRUE(posted(UNCAUGHT).empty());
    LogUtil::setConsole({});
    EXPECT_TRUE(lines.empty());
}

TEST(OnScreenLoggerTest, KeepsNothingWhileOffAndTheLastLinesWhenOn) {
    platform::VirtualClock clock;
    OnScreenLogger::setClock(&clock);
    OnScreenLogger::clear();
    OnScreenLogger::log("ignored");
    EXPECT_TRUE(OnScreenLogger::lines().empty());

    OnScreenLogger::enabled = true;
    clock.advance(1500);
    OnScreenLogger::log("tap", 2, true);
    EXPECT_EQ(OnScreenLogger::lines(), std::vector<std::string>{"1500: tap 2 true "});
    for (int i = 0; i < 60; ++i)
        OnScreenLogger::log(i);
    auto lines = OnScreenLogger::lines();
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(lines.front(), "1500: 10 ");
    EXPECT_EQ(lines.back(), "1500: 59 ");

    OnScreenLogger::enabled = false;
    OnScreenLogger::clear();
    OnScreenLogger::setClock(nullptr);
}

}  // namespace
