/*
 * Turns the command line and the environment into the server's settings in two steps. `parse` runs
 * first, stops at the first argument it cannot use, and then insists on a port and a database
 * unless help was asked for. `takeDefaults` follows and fills fields that are still empty, so an
 * option wins over an environment variable, and that over a built-in default. An empty string
 * therefore means "not given" throughout.
 */
#include "ServerSettings.h"

#include <cstdlib>
#include <filesystem>

#include "DrawSource.h"
#include "ServerContent.h"
#include "platform/native/SandboxReceipt.h"
#include "platform/value/NumberText.h"

namespace dromly::server {

bool ServerSettings::parse(const std::vector<std::string>& args, ServerSettings& settings,
                           std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the argument after the option and moves `i` onto it, so the loop steps past both:
        // for "--port 8080" at index 0, `i` becomes 1 here and 2 at the next turn. The next
        // argument is taken as it stands, even when it begins with dashes. `arg` still refers to
        // the option itself.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad option later on the line is still an error.
            settings.help = true;
        } else if (arg == "--port") {
            int port = 0;
            if (!value(text))
                return false;
            // The number goes into a local first, so `settings.port` is set just when the value is
            // in range: 65535 passes, 65536 does not.
            if (!platform::NumberText::parse(text, port) || port < 0 || port > 65535) {
                error = "--port takes a port number (0 picks a free one), not " + text;
                return false;
            }
            settings.port = port;
        } else if (arg == "--host") {
            if (!value(settings.host))
                return false;
        } else if (arg == "--db") {
            if (!value(settings.database))
                return false;
        } else if (arg == "--data") {
            if (!value(settings.dataFile))
                return false;
        } else if (arg == "--graphics") {
            if (!value(settings.graphicsFolder))
                return false;
        } else if (arg == "--data-rev") {
            if (!value(text))
                return false;
            // Zero is refused because it is the field's initial value, which stands for no
            // revision given.
            if (!platform::NumberText::parse(text, settings.dataRevision) || settings.dataRevision < 1) {
                error = "--data-rev takes a positive revision, not " + text;
                return false;
            }
        } else if (arg == "--assets-path") {
            if (!value(settings.assetsPath))
                return false;
        } else if (arg == "--key") {
            if (!value(settings.key))
                return false;
        } else if (arg == "--cipher-key") {
            if (!value(settings.cipherKey))
                return false;
        } else if (arg == "--signature") {
            settings.useSignature = true;
        } else if (arg == "--message-ids") {
            settings.useMessageId = true;
        } else if (arg == "--cipher") {
            settings.useCipher = true;
        } else if (arg == "--max-body") {
            if (!value(text))
                return false;
            if (!platform::NumberText::parse(text, settings.maxBody) || settings.maxBody == 0) {
                error = "--max-body takes a number of bytes, not " + text;
                return false;
            }
        } else if (arg == "--content") {
            if (!value(settings.contentFile))
                return false;
        } else if (arg == "--seed") {
            std::uint32_t seed = 0;
            if (!value(text))
                return false;
            // The limits come from DrawSource, but the message below and the usage text spell them
            // out as digits; all three have to change together.
            if (!platform::NumberText::parse(text, seed) || seed < DrawSource::LOWEST_SEED ||
                seed > DrawSource::HIGHEST_SEED) {
                error = "--seed takes a whole number from 1 to 2147483646, not " + text;
                return false;
            }
            settings.seed = seed;
        } else if (arg == "--store-key") {
            if (!value(settings.storeKey))
                return false;
            // An empty key given here would look the same as no option to `takeDefaults`, which
            // would quietly put another key in its place.
            if (settings.storeKey.empty()) {
                error = "--store-key needs a key";
                return false;
            }
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    // Help is answered without a port or a database, so this has to come before the two checks
    // below.
    if (settings.help)
        return true;
    // The port is an optional so that a given 0, which picks a free port, differs from no port at
    // all.
    if (!settings.port) {
        error = "--port is needed";
        return false;
    }
    if (settings.database.empty()) {
        error = "--db is needed";
        return false;
    }
    return true;
}

// The order matters at the end: the graphics folder is derived from the data file, so the data
// file must have its default by then. With build/data/mobileData.bin the pictures are looked for
// in build/data/assets/graphics, and a data file named on the command line moves them along with
// it.
void ServerSettings::takeDefaults(const std::string& executable) {
    // An unset variable leaves the key empty; `main` checks afterwards that a switched-on
    // signature or cipher has its key.
    if (key.empty()) {
        if (const char* fromEnvironment = std::getenv("DROMLY_KEY"))
            key = fromEnvironment;
    }
    if (cipherKey.empty()) {
        if (const char* fromEnvironment = std::getenv("DROMLY_CIPHER_KEY"))
            cipherKey = fromEnvironment;
    }
    if (storeKey.empty()) {
        const char* fromEnvironment = std::getenv("DROMLY_STORE_KEY");
        // A variable that is set but empty counts as unset, so the store key falls back to the
        // sandbox's own.
        storeKey =
            fromEnvironment && *fromEnvironment ? fromEnvironment : platform::SandboxReceipt::SIGNING_KEY;
    }
    std::error_code code;
    // Links are resolved, so a server started through a symbolic link still finds the files beside
    // the real executable. The error code form does not throw; when the path cannot be resolved,
    // the two defaults below stay as they are.
    const auto path = std::filesystem::canonical(executable, code);
    // build/tools/dromly-server -> build/data/mobileData.bin
    if (dataFile.empty() && !code)
        dataFile = (path.parent_path().parent_path() / "data" / "mobileData.bin").string();
    // No option sets this field, so a value not put there by the caller of `parse` comes from
    // here.
    if (shippedContent.empty() && !code)
        shippedContent = (path.parent_path() / ServerContent::SHIPPED_FILE).string();
    // The package keeps its pictures beside the game data file.
    if (graphicsFolder.empty() && !dataFile.empty())
        graphicsFolder = (std::filesystem::path(dataFile).parent_path() / "assets" / "graphics").string();
}

std::string ServerSettings::usage() {
    return "usage: dromly-server --port N --db FILE [options]\n"
           "  --port N            listen on this port (0 picks a free one; the address is printed)\n"
           "  --host H            listen on this address (default 127.0.0.1, loopback only)\n"
           "  --db FILE           the SQLite database (created when missing)\n"
           "  --data FILE         the game data file served to clients (default build/data/mobileData.bin)\n"
           "  --graphics DIR      the pictures served under /assets/graphics/ (default: assets/graphics\n"
           "                      beside the game data file)\n"
           "  --data-rev N        the revision announced for it (default: derived from its content)\n"
           "  --assets-path URL   the asset base announced to clients (default: this server)\n"
           "  --key K             the request-signing key (better: DROMLY_KEY in the environment)\n"
           "  --cipher-key K      the request cipher key (better: DROMLY_CIPHER_KEY)\n"
           "  --signature         refuse requests whose signature does not match the key\n"
           "  --message-ids       require a message id on every API request and refuse replays\n"
           "  --cipher            requests and replies are ciphered with the cipher key\n"
           "  --max-body BYTES    refuse larger request bodies (default 1048576)\n"
           "  --content FILE      a JSON object whose top-level keys replace those of the shipped content\n"
           "                      (dromly-server-content.json beside the executable)\n"
           "  --seed S            seed every draw that decides an outcome (1 to 2147483646), so a run\n"
           "                      replays exactly; by default from the system\n"
           "  --store-key K       the key sandbox receipts are checked with (better: DROMLY_STORE_KEY);\n"
           "                      by default the sandbox store's own\n";
}

}  // namespace dromly::server
