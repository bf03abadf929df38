#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "ApiCalls.h"
#include "Database.h"
#include "DrawSource.h"
#include "GameDataFile.h"
#include "GameRules.h"
#include "PlayerStore.h"
#include "ServerSettings.h"
#include "WireFraming.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace dromly::server {

// The HTTP side: the API under the root ("/single/initGame",
// "/processCalls", ...), the plain form posts "/sendGift", "/log" and
// "/analytics", the game data file under ".../assets/mobileData.bin" and the
// packaged pictures under ".../assets/graphics/NAME.png".
// Requests are read side by side (each within its deadline) and served one
// at a time, each in one database transaction.
class GameServer {
public:
    // `content` is the whole of the server's content (ServerContent).
    GameServer(ServerSettings settings, platform::Value content);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds the address; the port actually bound (the free one for port 0),
    // or -1 with the reason on standard error.
    int bind();
    // Serves until the listening socket fails.
    bool listen();
    // Waits for the request being served to be answered and serves no
    // other: every answered request is committed, so the process may end
    // right after without waiting for idle connections to time out.
    void finishServing();

private:
    void serveApi(const httplib::Request& request, httplib::Response& response, const std::string& body);
    void serveForm(const std::string& kind, const httplib::Request& request, httplib::Response& response,
                   const std::string& body);
    void serveGameData(httplib::Response& response);
    void servePicture(const std::string& name, httplib::Response& response);
    void servePackageFile(const std::string& folder, const std::string& name, httplib::Response& response);
    void answer(httplib::Response& response, const ApiCalls::Result& result, bool framed);
    std::string baseUrl(const httplib::Request& request) const;

    ServerSettings _settings;
    Database _db;
    PlayerStore _store;
    GameDataFile _data;
    DrawSource _draws;
    GameRules _rules;
    WireFraming _framing;
    ApiCalls _calls;
    std::unique_ptr<httplib::Server> _http;
    std::mutex _serving;
    int _port = -1;
};

}  // namespace dromly::server
