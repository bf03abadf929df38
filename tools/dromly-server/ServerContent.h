#pragma once

#include <optional>
#include <string>

#include "platform/value/Value.h"

namespace dromly::server {

// What a live game server would take from its own back office: the new
// player's starting balances and lives, the daily bonus slot machine, the
// store catalogue, the advert switches and the automatic pop-up rules. It is
// shipped as a JSON file beside the server; the rules of GameRules read it
// by key.
class ServerContent {
public:
    // The shipped file's name, beside the executable.
    static inline const std::string SHIPPED_FILE = "dromly-server-content.json";

    // The shipped content, each top-level key of `overridePath` (when not
    // empty) put whole in place of its own. Nullopt, with the reason naming
    // the file, when either is missing or malformed: the server never runs
    // with half its content.
    static std::optional<platform::Value> load(const std::string& shippedPath,
                                               const std::string& overridePath, std::string& error);
};

}  // namespace dromly::server
