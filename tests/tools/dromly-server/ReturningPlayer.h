#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ServerProcess.h"
#include "platform/codec/JsonText.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/value/Value.h"
#include "tests/support/DromlyBinary.h"

namespace servertest {

// An API call as the game frames it, without signature or message id; its
// reply parsed, or its body as text.
inline platform::Value callApi(platform::CurlHttpClient& client, const ServerProcess& server,
                               const std::string& endpoint, const platform::Value& params,
                               const std::string& userId) {
    platform::HttpRequest request;
    request.url = server.url("/" + endpoint);
    request.headers = {{"USERID", userId}, {"SIGNATURE", ""}, {"MESSAGEID", ""}};
    request.setForm(
        std::vector<std::pair<std::string, std::string>>{{"data", platform::JsonText::write(params)}});
    std::optional<platform::Value> reply;
    client.send(
        std::move(request),
        [&](const platform::HttpResponse& r) {
            auto parsed = platform::JsonText::parse(r.body);
            reply = parsed ? parsed.value() : platform::Value(r.body);
        },
        [&](const platform::HttpError& e) { reply = platform::Value(e.body); });
    runUntil(client, [&] { return reply.has_value(); });
    return reply.value_or(platform::Value());
}

// A call as the device queues it in a batch.
inline platform::Value queuedCall(const char* endpoint, const platform::Value& params) {
    return {{"endpoint", endpoint}, {"params", params}, {"isEncrypted", false}, {"pendingAnswer", false}};
}

// The start-up call of a player signed in with the social network under
// this id; the reply.
inline platform::Value socialStartUp(platform::CurlHttpClient& client, const ServerProcess& server,
                                     const std::string& id) {
    return callApi(client, server, "single/initGame",
                   {{"token", "token-" + id}, {"ver", "v10.0.680"}, {"platform", "Android"}}, id);
}

// The network's confirmation of a gift request, posted as the device posts
// it, with the token of a session (by default the one `socialStartUp`
// starts); the reply's status.
inline int sendGift(platform::CurlHttpClient& client, const ServerProcess& server, const std::string& from,
                    const std::string& to, const std::string& gift = "life",
                    const std::optional<std::string>& token = std::nullopt) {
    platform::HttpRequest request;
    request.url = server.url("/sendGift");
    request.setForm(std::vector<std::pair<std::string, std::string>>{
        {"src_user_id", from},
        {"dst_users", "[\"" + to + "\"]"},
        {"payload", "{\"gift\": \"" + gift + "\", \"qty\": 1}"},
        {"token", token.value_or("token-" + from)}});
    int status = 0;
    client.send(
        std::move(request), [&](const platform::HttpResponse& r) { status = r.status; },
        [&](const platform::HttpError& e) { status = e.status; });
    runUntil(client, [&] { return status != 0; });
    return status;
}

// The player of this id has won levels 1 to `won` on the server, three stars
// each, and used `livesUsed` lives.
inline void playOnTheServer(platform::CurlHttpClient& client, const ServerProcess& server,
                            const std::string& id, int won, int livesUsed = 0) {
    using platform::Value;
    Value calls = Value::array();
    for (int level = 1; level <= won; ++level)
        calls.push_back(
            queuedCall("single/saveUserData",
                       {{"levelNo", level}, {"score", 1000}, {"stars", 3}, {"fails", 0}, {"fuuu", 0}}));
    for (int used = 0; used < livesUsed; ++used)
        calls.push_back(queuedCall("single/removeLife", Value::object()));
    callApi(client, server, "processCalls", calls, id);
}

// The player of this id has been through these tutorial steps on the server.
inline void passStepsOnTheServer(platform::CurlHttpClient& client, const ServerProcess& server,
                                 const std::string& id, const std::vector<std::string>& steps) {
    platform::Value calls = platform::Value::array();
    for (const std::string& step : steps)
        calls.push_back(queuedCall("setTutorialStep", {{"tutorialStep", step}}));
    callApi(client, server, "processCalls", calls, id);
}

// What the server holds for the player of this id, as a new start-up reply
// tells it.
inline platform::Value heldOnTheServer(platform::CurlHttpClient& client, const ServerProcess& server,
                                       const std::string& id) {
    return callApi(client, server, "single/initGame", {{"ver", "v10.0.680"}, {"platform", "Android"}}, id);
}

// How many of a booster a start-up reply says the player owns.
inline int ownedOn(const platform::Value& reply, const std::string& helper) {
    for (const platform::Value& held : reply["helpers"])
        if (held.value("name", "") == helper)
            return held.value("amount", 0);
    return 0;
}

// The ids of the shipped tutorial steps of levels 1 to `level`.
inline std::vector<std::string> tutorialStepsUpTo(int level) {
    std::ifstream in(std::string(DROMLY_SOURCE_DIR) + "/data/gamedata/TUTORIALS.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> steps;
    for (const platform::Value& step : platform::Value::parse(text)) {
        const std::string id = step["id"].get<std::string>();
        const int of = std::atoi(id.c_str() + std::string("level").size());
        if (of >= 1 && of <= level)
            steps.push_back(id);
    }
    return steps;
}

// A guest of this server who has won levels 1 to `won` (3 unless told), on
// the server and on the device alike (its record written into `storage`, by
// way of a file in `scratch`), with `lives` whole lives of five left; the
// guest's id. The tutorial steps of levels 1 to `tutorialsDone` (those it
// has won unless told) are done.
inline std::string writeReturningPlayer(platform::CurlHttpClient& client, const ServerProcess& server,
                                        const std::filesystem::path& storage,
                                        const std::filesystem::path& scratch, int lives = 5, int won = 3,
                                        std::optional<int> tutorialsDone = std::nullopt) {
    using platform::Value;
    const Value start =
        callApi(client, server, "single/initGame", {{"ver", "v10.0.680"}, {"platform", "Android"}}, "");
    const std::string id = start["userData"]["userId"].get<std::string>();
    Value calls = Value::array();
    Value levels = Value::array(), stars = Value::array(), scores = Value::array();
    for (int level = 1; level <= won; ++level) {
        levels.push_back(level);
        stars.push_back(2);
        scores.push_back(4000);
    }
    for (int level = 1; level <= won; ++level)
        calls.push_back(
            queuedCall("single/saveUserData",
                       {{"levelNo", level}, {"score", 4000}, {"stars", 2}, {"fails", 0}, {"fuuu", 0}}));
    for (int lost = lives; lost < 5; ++lost)
        calls.push_back(queuedCall("single/removeLife", Value::object()));
    Value tutorials = Value::object();
    for (const std::string& step : tutorialStepsUpTo(tutorialsDone.value_or(won))) {
        calls.push_back(queuedCall("setTutorialStep", {{"tutorialStep", step}}));
        tutorials[step] = true;
    }
    callApi(client, server, "processCalls", calls, id);
    const Value users = {{"activeUser", id},
                         {"users",
                          {{id,
                            {{"userData",
                              {{"userId", id},
                               {"username", "Guest"},
                               {"locale", "en"},
                               {"coins", 500},
                               {"levelNums", levels},
                               {"levelStars", stars},
                               {"highScores", scores}}},
                             {"lives", {{"lives", lives}, {"lifeSlots", 5}, {"freeLives", 0}}},
                             {"tutorials", tutorials}}}}}};
    std::filesystem::create_directories(storage);
    const std::filesystem::path json = scratch / "users.json";
    std::ofstream(json) << users.dump();
    const std::filesystem::path build = DROMLY_BINARY_DIR;
    const std::string command = "'" + (build / "tools" / "dromly-data").string() + "' encode '" +
                                json.string() + "' > '" + (storage / "com.tolvane.DromlySO").string() + "'";
    EXPECT_EQ(dromly::testing::shell(command), 0) << command;
    return id;
}

}  // namespace servertest
