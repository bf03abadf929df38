// Feeds arbitrary batches to the development server's rules: the bytes are
// the JSON text of a batch as the client sends it, a list of {endpoint,
// params}, and every call is applied in turn to a new player in a database
// kept in memory, as "processCalls" applies them. Besides the sanitizers'
// findings it checks what the rules promise: every call ends applied, as an
// unknown endpoint or refused; a call refused for a number out of range
// changes nothing; no balance leaves what the client's field holds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Database.h"
#include "DrawSource.h"
#include "GameDataFile.h"
#include "GameRules.h"
#include "PlayerStore.h"
#include "ServerContent.h"
#include "platform/codec/JsonText.h"

using namespace dromly::server;
using platform::Value;

namespace {

// The content the server ships with.
platform::Value shippedContent() {
    std::string error;
    auto content = ServerContent::load(DROMLY_SOURCE_DIR "/tools/dromly-server/content.json", "", error);
    if (!content)
        std::abort();
    return *content;
}

struct Server {
    Database db{":memory:"};
    PlayerStore store{db};
    GameDataFile data;
    DrawSource draws{1};
    GameRules rules{data, shippedContent(), draws};
};

bool holdsBalance(const Value& user, const char* currency) {
    auto it = user.find(currency);
    return it == user.end() ||
           (it->is_number() && it->get<double>() >= 0 && it->get<double>() <= 2147483647.0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static Server server;
    auto batch = platform::JsonText::parse(std::string_view(reinterpret_cast<const char*>(bytes), size));
    if (!batch || !batch.value().is_array())
        return 0;
    Player player = server.rules.newPlayer("GUEST0000000000000001", 1766800000000);
    for (const Value& call : batch.value()) {
        if (!call.is_object() || !call.contains("endpoint") || !call["endpoint"].is_string())
            continue;
        Value params = call.contains("params") ? call["params"] : Value();
        Player before = player;
        std::string outcome = server.rules.apply(player, call["endpoint"].get<std::string>(), params,
                                                 1766800000000, server.store);
        bool known = outcome == GameRules::APPLIED || outcome == GameRules::UNKNOWN ||
                     outcome.rfind("refused: ", 0) == 0;
        if (!known)
            std::abort();
        if (outcome.ends_with(" is out of range") &&
            (player.user != before.user || player.helpers != before.helpers || player.lives != before.lives ||
             player.endGame != before.endGame || player.profile != before.profile))
            std::abort();
        if (!holdsBalance(player.user, "coins") || !holdsBalance(player.user, "cash"))
            std::abort();
    }
    return 0;
}
