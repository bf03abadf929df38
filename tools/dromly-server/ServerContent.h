#pragma once

#include "platform/value/Value.h"

namespace dromly::server {

// What a live game server would take from its own back office: the new
// player's starting balances and lives, the daily bonus slot machine, the
// store catalogue, the advert switches and the automatic pop-up rules. Kept
// small and plain here; the rules of GameRules read it by key.
class ServerContent {
public:
    static const platform::Value& defaults();
};

}  // namespace dromly::server
