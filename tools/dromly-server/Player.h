#pragma once

#include <string>

#include "platform/value/Value.h"

namespace dromly::server {

// Everything the server keeps of one player, as the records the client
// reads: `user` is the user record in the server's compact form (per-level
// lists indexed through `levelNums`), `helpers` maps a booster name to
// {amount, cooldown}, `lives` is {lives, lifeSlots, freeLives, timeStamp},
// `tutorials` maps a completed step to true, `endGame` is the loop record
// (null before a set was started), `dailyBonus` is {freeSpin, nextFreeSpin}
// in server seconds.
struct Player {
    std::string userId;
    platform::Value user = platform::Value::object();
    platform::Value helpers = platform::Value::object();
    platform::Value lives = platform::Value::object();
    platform::Value tutorials = platform::Value::object();
    platform::Value profile = platform::Value::object();
    platform::Value endGame;
    platform::Value dailyBonus = platform::Value::object();
    platform::Value device = platform::Value::object();
    bool isBuyer = false;
};

}  // namespace dromly::server
