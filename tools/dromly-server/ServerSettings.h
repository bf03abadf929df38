#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dromly::server {

// What the command line and the environment ask of the server. The two keys
// are secrets: they come from `--key`/`--cipher-key` or, better (a command
// line is visible to every user of the machine), from DROMLY_KEY and
// DROMLY_CIPHER_KEY, the same variables the game reads; neither is ever
// written to the log.
struct ServerSettings {
    static inline constexpr std::size_t DEFAULT_MAX_BODY = 1u << 20;

    std::string host = "127.0.0.1";
    std::optional<int> port;
    std::string database;
    std::string dataFile;
    // The packaged pictures served under ".../assets/graphics/".
    std::string graphicsFolder;
    std::int64_t dataRevision = 0;
    std::string assetsPath;
    std::string key;
    std::string cipherKey;
    bool useSignature = false;
    bool useMessageId = false;
    bool useCipher = false;
    std::size_t maxBody = DEFAULT_MAX_BODY;
    // The shipped content (beside the executable) and a file whose top-level
    // keys replace its own.
    std::string shippedContent;
    std::string contentFile;
    // Seeds every draw that decides an outcome; none seeds from the system.
    std::optional<std::uint32_t> seed;
    // The key sandbox receipts are checked with (`--store-key` or
    // DROMLY_STORE_KEY, by default the sandbox store's own); never logged.
    std::string storeKey;
    bool help = false;

    // False, with the reason in `error`, for anything it cannot use.
    static bool parse(const std::vector<std::string>& args, ServerSettings& settings, std::string& error);
    // Fills what the command line left out from the environment and the
    // build tree beside the executable.
    void takeDefaults(const std::string& executable);
    static std::string usage();
};

}  // namespace dromly::server
