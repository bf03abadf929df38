#include <signal.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "GameServer.h"
#include "ServerContent.h"
#include "ServerSettings.h"

// `dromly-server --port N --db FILE ...`: the development game server.
// Prints "listening on http://HOST:PORT" once it accepts connections and
// stops cleanly on SIGINT or SIGTERM.
int main(int argc, char** argv) {
    using dromly::server::ServerSettings;
    std::vector<std::string> args(argv + 1, argv + argc);
    ServerSettings settings;
    std::string error;
    if (!ServerSettings::parse(args, settings, error)) {
        std::cerr << "dromly-server: " << error << "\n" << ServerSettings::usage();
        return 2;
    }
    if (settings.help) {
        std::cout << ServerSettings::usage();
        return 0;
    }
    settings.takeDefaults(argv[0]);
    if ((settings.useSignature && settings.key.empty()) ||
        (settings.useCipher && settings.cipherKey.empty())) {
        std::cerr << "dromly-server: --signature needs a key and --cipher a cipher key\n";
        return 2;
    }
    std::optional<platform::Value> content =
        dromly::server::ServerContent::load(settings.shippedContent, settings.contentFile, error);
    if (!content) {
        std::cerr << "dromly-server: " << error << "\n";
        return 2;
    }
    // The signals are taken by one thread that stops the server; every other
    // thread, the server's pool included, has them blocked.
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGINT);
    sigaddset(&stopping, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
    try {
        dromly::server::GameServer server(settings, std::move(*content));
        int port = server.bind();
        if (port < 0)
            return 1;
        std::thread stopper([&] {
            int signal = 0;
            sigwait(&stopping, &signal);
            if (signal == SIGTERM || signal == SIGINT) {
                server.finishServing();
                std::cerr << "dromly-server: stopped\n";
                std::_Exit(0);
            }
        });
        stopper.detach();
        std::cout << "dromly-server: listening on http://" << settings.host << ":" << port << std::endl;
        server.listen();
        // Only a failure of the listening socket ends `listen`.
        std::cerr << "dromly-server: the listening socket failed\n";
        std::_Exit(1);
    } catch (const std::exception& failure) {
        std::cerr << "dromly-server: " << failure.what() << "\n";
        return 1;
    }
}
