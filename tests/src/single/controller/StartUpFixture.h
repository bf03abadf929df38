/*
 * Runs the start-up chain of the phone shell against a fake HTTP client. A test adjusts `reply`,
 * `data` or the hold flags, calls launch() to build the app and attach listeners, then turns the
 * loop with frames() or finish(). Requests are answered by answer(), which reads those members at
 * the moment of the request, so they can change between two loads. Events from the shell pass
 * through heard() into lists the tests compare.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/events/ScreenEvent.h"
#include "core/managers/AssetsManager.h"
#include "platform/codec/Amf3.h"
#include "platform/codec/JsonText.h"
#include "platform/codec/Zlib.h"
#include "platform/display/EventListener.h"
#include "single/controller/LoadController.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/UserEvent.h"
#include "single/view/GameApp.h"
#include "tests/src/single/ShellFixture.h"
#include "tests/support/TempFolder.h"

namespace dromly::testing {

// No server has to run here: the fake client answers by the text it finds in the URL.
inline const std::string API = "http://127.0.0.1:8080";
inline const std::string CDN = "http://127.0.0.1:8080/cdn/";
inline const std::string PACKAGE = std::string(DROMLY_BINARY_DIR) + "/data";

// The game data file's bytes for these tables, as the server sends them.
inline std::string gameDataFile(const platform::Value& tables) {
    // Encoding comes before compression, so a reader must inflate first and decode second. The
    // result is binary data held in a string and may contain zero bytes.
    auto amf = platform::Amf3::encode(tables);
    auto packed = platform::Zlib::deflate(amf.value());
    return std::string(packed.value().begin(), packed.value().end());
}

// A start-up reply with what the chain and the feeding read; `changes`
// replaces keys at the top level.
inline platform::Value startUpReply(const platform::Value& changes = platform::Value::object()) {
    platform::Value reply = {
        {"revisions",
         {{"dataRev", "12"}, {"dataRevExperiment", "0"}, {"graphicsRev", "3"}, {"soundsRev", "4"}}},
        {"experimentId", "7"},
        {"assetsPath", CDN},
        {"debug", false},
        {"firstRun", true},
        {"currentTime", 1700000000},
        {"isBuyer", false},
        {"splitModifier", ""},
        {"notification", nullptr},
        {"userData", {{"userId", "GUEST0001"}}},
        {"fbData",
         {{"appFriends", platform::Value::array()},
          {"invitableFriends", platform::Value::object()},
          {"gifts", platform::Value::array()}}},
        {"config", {{"loggingEndpoint", API + "/log"}, {"selectAllFriends", 1}, {"enableLifeGift", true}}}};
    // Nested objects aren't merged: passing a "config" with only "selectAllFriends" drops
    // "loggingEndpoint" and "enableLifeGift" from the reply. Keys that are new are added.
    for (const auto& [key, value] : changes.items())
        reply[key] = value;
    return reply;
}

// The shell against a scripted game server and asset host: the start-up
// reply, the game data file and nothing else (every other address is not
// found). The package is the build's.
class StartUpFixture : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        SetupMap::DEPLOYMENT.apiPath = API;
        AssetsManager::PACKAGE_PATH = PACKAGE;
        // Comes after the base SetUp, which provides `http`. The lambda holds `this`, so the
        // answers follow the fixture's current members and not a copy.
        http->setResponder([this](const platform::HttpRequest& request) { return answer(request); });
    }

    void TearDown() override {
        ShellFixture::TearDown();
        SetupMap::DEPLOYMENT = {};
        AssetsManager::PACKAGE_PATH = ".";
    }

    // Picks the answer by the first URL part that matches. An empty `reply` acts as a failed
    // connection, a hold flag gives no answer at all (nullopt), and empty `data` gives a 404, so a
    // test can tell an unreachable server, a slow one and a missing file apart.
    std::optional<platform::FakeHttpClient::Answer> answer(const platform::HttpRequest& request) {
        using Answer = platform::FakeHttpClient::Answer;
        if (request.url.find("single/initGame") != std::string::npos) {
            if (!reply)
                return Answer::error(platform::HttpError::Kind::CouldNotConnect);
            return Answer::ok(platform::JsonText::write(*reply));
        }
        if (request.url.find("processCalls") != std::string::npos) {
            if (holdBatch)
                return std::nullopt;
            return Answer::ok(R"({"processed": 1})");
        }
        if (request.url.find("mobileData") != std::string::npos) {
            if (holdData)
                return std::nullopt;
            return data ? Answer::ok(*data) : Answer::ok("not found", 404);
        }
        return Answer::ok("not found", 404);
    }

    // The phone starts the game: the locator is made and the chain starts.
    void launch(const platform::DeviceFacts& facts = androidFacts()) {
        // The old app goes before the new one is built, so a test can launch twice. The recorded
        // lists aren't cleared, so a second launch adds to what the first one left.
        app.reset();
        startMobile(facts, 1080, 1920);
        firstContext();
        // Listeners need the dispatcher that Context provides, so events sent while firstContext()
        // runs aren't recorded.
        listen();
    }

    void listen() {
        for (const std::string& type : {UserEvent::USER_LOADED, OpenAlertEvent::SERVER_ERROR_ALERT,
                                        OpenAlertEvent::UPDATE_APP_ALERT, ScreenEvent::CHANGE_SCREEN}) {
            Context::dispatcher()->addEventListener(
                type, platform::EventListener([this](platform::Event& event) { heard(event); }));
        }
    }

    void heard(platform::Event& event) {
        events.push_back(event.type());
        // Two alert types are listened to, so whatever isn't a server error is an update alert. A
        // third type added in listen() would land in `updates` unless this branch is extended.
        if (auto* alert = dynamic_cast<OpenAlertEvent*>(&event)) {
            if (event.type() == OpenAlertEvent::SERVER_ERROR_ALERT)
                alerts.push_back(alert->initObj());
            else
                updates.push_back(alert->initObj());
            // Holds the callback of the latest alert only; an earlier one is overwritten.
            alertCallback = alert->callback();
        }
        if (auto* change = dynamic_cast<ScreenEvent*>(&event))
            screenChanges.push_back(change->toObject());
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            // Answers are delivered before the frame advances, so what they set off can be picked
            // up in that same round.
            http->poll();
            clock.advanceFrames(1);
        }
    }

    // Frames until the load of the launch (or the one running now) has fed
    // the models, at most 20 s.
    void finish() {
        const LoadController& chain = Context::loadController();
        // 1200 frames at 60 a second make the 20 s. Both flags are checked, because the first load
        // counts as done only when it has finished and is no longer marked as the first.
        for (int i = 0; i < 1200 && (chain.firstTimeLoading() || !chain.loadingFinished()); ++i)
            frames(1);
        // A failed ASSERT leaves only this method, not the test that called it, so the test goes
        // on with its next line.
        ASSERT_TRUE(chain.loadingFinished());
        ASSERT_FALSE(chain.firstTimeLoading());
    }

    std::vector<std::string> urls() const {
        std::vector<std::string> sent;
        for (const auto& request : http->requests())
            sent.push_back(request.url);
        return sent;
    }

    // Matches a part anywhere in the address and keeps the order of sending, so
    // urlsWith("processCalls") lists the batch requests alone.
    std::vector<std::string> urlsWith(const std::string& part) const {
        std::vector<std::string> sent;
        for (const auto& url : urls())
            if (url.find(part) != std::string::npos)
                sent.push_back(url);
        return sent;
    }

    int count(const std::string& type) const {
        return static_cast<int>(std::count(events.begin(), events.end(), type));
    }

    // Reset it to make the start-up request fail to connect.
    std::optional<platform::Value> reply = startUpReply();
    // Reset it to make the game data address answer 404.
    std::optional<std::string> data = gameDataFile({{"CONFIG", {{"origin", "download"}}}});
    bool holdData = false;
    bool holdBatch = false;
    std::vector<std::string> events;
    // The server error alerts and the update alerts sent, by their input.
    std::vector<platform::Value> alerts;
    std::vector<platform::Value> updates;
    std::vector<platform::Value> screenChanges;
    OpenAlertEvent::Callback alertCallback;
};

}  // namespace dromly::testing
