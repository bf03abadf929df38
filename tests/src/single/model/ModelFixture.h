#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/managers/LangManager.h"
#include "core/managers/StorageManager.h"
#include "core/service/ServiceCaller.h"
#include "platform/display/EventDispatcher.h"
#include "platform/native/LocalNotifications.h"
#include "platform/net/FakeHttpClient.h"
#include "single/Context.h"
#include "single/controller/SetupMap.h"
#include "single/managers/PushNotificationsManager.h"
#include "single/model/LivesModel.h"
#include "single/model/UserModel.h"
#include "tests/src/single/ShellFixture.h"

namespace dromly::testing {

// A local notification service that remembers what was asked of it, and what
// the rest of the game looked like at that moment.
class RecordingNotifications : public platform::LocalNotifications {
public:
    struct Request {
        std::string what;  // "schedule" or "cancel"
        int id = 0;
        int delaySeconds = 0;
        platform::LocalNotification notification;
    };

    bool supported() const override { return true; }
    platform::AuthorisationStatus authorisationStatus() const override {
        return platform::AuthorisationStatus::Authorised;
    }
    void requestAuthorisation() override {}
    void registerForNotifications() override {}
    void setup(bool, const std::vector<platform::NotificationChannel>&) override {}
    void schedule(const platform::LocalNotification& notification) override {
        requests.push_back({"schedule", notification.id, notification.delaySeconds, notification});
        if (onRequest)
            onRequest();
    }
    void cancel(int id) override {
        requests.push_back({"cancel", id, 0, {}});
        if (onRequest)
            onRequest();
    }

    std::vector<Request> requests;
    std::function<void()> onRequest;
};

// The application started the way `main` starts it, on a virtual clock, with
// the game data's CONFIG registered and a scripted network.
class ModelFixture : public ShellFixture {
protected:
    static inline const std::string API = "https://api.dromly.test";

    void SetUp() override {
        ShellFixture::SetUp();
        services.localNotifications = notifications;
        SetupMap::DEPLOYMENT.apiPath = API;
    }

    void TearDown() override {
        RandomSource::setDraw({});
        ServiceCaller::API_PATH.clear();
        SetupMap::DEPLOYMENT = {};
        UserModel::EXPERIENCE_LEVELS = nullptr;
        ShellFixture::TearDown();
    }

    void start(platform::Value config = defaultConfig()) {
        startOn(androidFacts(), 1080, 2340, std::move(config));
    }

    // A phone of that kind and screen.
    void startOn(const platform::DeviceFacts& facts, int width, int height,
                 platform::Value config = defaultConfig()) {
        startMobile(facts, width, height);
        ready(std::move(config));
    }

    void startInBrowser(platform::Value config = defaultConfig()) {
        startWeb(760, 700, 1920, 1080);
        ready(std::move(config));
    }

    static platform::Value defaultConfig() {
        return {{"FREE_LIFE_TIME", 1800},
                {"MAX_LIVES_SLOTS", 8},
                {"STARS_PRIZE", {10, 25, 50}},
                {"CURRENCY_VALUE", 2},
                {"RATE_PANEL_BONUS", 40}};
    }

    // The calls waiting for the next batch, as {endpoint, params}.
    std::vector<platform::Value> queued() {
        std::vector<platform::Value> calls;
        for (const auto& call : Context::serviceCaller().queueObject())
            calls.push_back({{"endpoint", call["endpoint"]}, {"params", call["params"]}});
        return calls;
    }
    std::vector<std::string> queuedEndpoints() {
        std::vector<std::string> endpoints;
        for (const auto& call : queued())
            endpoints.push_back(call["endpoint"].get<std::string>());
        return endpoints;
    }

    platform::Value& deviceRecord() { return Context::storageManager().getUserData(); }

    // Records the type of every event of these types sent on the bus.
    void listen(const std::vector<std::string>& types) {
        for (const auto& type : types)
            Context::dispatcher()->addEventListener(type, this, &ModelFixture::onEvent);
    }
    void onEvent(platform::Event& event) {
        events.push_back(event.type());
        if (onEventSeen)
            onEventSeen(event);
    }

    // The rule draws, in turn.
    void drawing(std::vector<double> draws) {
        _draws.assign(draws.begin(), draws.end());
        RandomSource::setDraw([this] {
            const double next = _draws.empty() ? 0 : _draws.front();
            if (!_draws.empty())
                _draws.pop_front();
            return next;
        });
    }

    UserModel& user() { return Context::userModel(); }
    LivesModel& lives() { return Context::livesModel(); }

    std::shared_ptr<RecordingNotifications> notifications = std::make_shared<RecordingNotifications>();
    std::vector<std::string> events;
    std::function<void(platform::Event&)> onEventSeen;

private:
    std::deque<double> _draws;

    void ready(platform::Value config) {
        firstContext();
        // The start-up call stays unanswered, so the game stays before its
        // first screen: the models are loaded by the tests, not by the
        // feeding. Only the tests' own requests are counted.
        http->clearRequests();
        Context::registerConfig(std::move(config));
        ServiceCaller::API_PATH = API;
        Context::langManager().loadLangObject({{"timeLeft_days", "%0 days"},
                                               {"timeLeft_hours", "%0 hours"},
                                               {"full_lives_notification_label", "Lives"},
                                               {"full_lives_notification_title", "Full"},
                                               {"full_lives_notification_message", "Play now"}},
                                              "en");
        Context::langManager().setLocale("en");
    }
};

}  // namespace dromly::testing
