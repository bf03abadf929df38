#include "GameServer.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "platform/codec/JsonText.h"

namespace dromly::server {

namespace {

using platform::Value;

std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

GameDataFile loadData(const ServerSettings& settings) {
    std::string problem;
    GameDataFile data = GameDataFile::load(settings.dataFile, settings.dataRevision, problem);
    if (!problem.empty())
        std::cerr << "dromly-server: " << problem << "; clients use their packaged copy\n";
    return data;
}

WireFraming::Switches switchesOf(const ServerSettings& settings) {
    return {settings.key, settings.cipherKey, settings.useSignature, settings.useMessageId,
            settings.useCipher};
}

std::string errorBody(const WireError& error) {
    return platform::JsonText::write(Value{{"error", error.code}, {"message", error.message}});
}

// Only the body's fields: a field of the address must not stand in for one
// of the signed body.
std::map<std::string, std::string> bodyForm(const httplib::Request& request) {
    httplib::Params fields;
    httplib::detail::parse_query_text(request.body, fields);
    std::map<std::string, std::string> form;
    for (const auto& [name, value] : fields)
        form.emplace(name, value);
    return form;
}

// A picture's name: letters, digits, '_' and '-', then ".png"; nothing that
// could climb out of the folder.
bool plainPictureName(const std::string& name) {
    const std::string extension = ".png";
    if (name.size() <= extension.size() || name.size() > 128 ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
        return false;
    return std::all_of(name.begin(), name.end() - static_cast<std::ptrdiff_t>(extension.size()),
                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

// The file of that name inside the folder, links resolved; empty for one
// that is missing, not a plain file, or lies outside the folder.
std::filesystem::path pictureFile(const std::string& folder, const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code code;
    const fs::path root = fs::canonical(folder, code);
    if (code)
        return {};
    const fs::path file = fs::canonical(root / name, code);
    if (code || file.parent_path() != root || !fs::is_regular_file(file, code))
        return {};
    return file;
}

bool plainHost(const std::string& host) {
    return !host.empty() && host.size() < 256 && std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == ':' || c == '-' || c == '[' || c == ']';
    });
}

}  // namespace

GameServer::GameServer(ServerSettings settings, Value content)
    : _settings(std::move(settings)),
      _db(_settings.database),
      _store(_db),
      _data(loadData(_settings)),
      _draws(_settings.seed),
      _rules(_data, std::move(content), _draws),
      _framing(switchesOf(_settings)),
      _calls(_store, _rules, _data, _settings.storeKey),
      _http(std::make_unique<httplib::Server>()) {
    _http->set_payload_max_length(_settings.maxBody);
    _http->Get(R"((/[^/]+)?/assets/mobileData\.bin)",
               [this](const httplib::Request&, httplib::Response& response) { serveGameData(response); });
    _http->Get(R"((/[^/]+)?/assets/graphics/([^/]+))",
               [this](const httplib::Request& request, httplib::Response& response) {
                   servePicture(request.matches[2].str(), response);
               });
    _http->Post("/sendGift", [this](const httplib::Request& request, httplib::Response& response) {
        serveForm("gift", request, response);
    });
    _http->Post("/log", [this](const httplib::Request& request, httplib::Response& response) {
        serveForm("errorLog", request, response);
    });
    _http->Post("/analytics", [this](const httplib::Request& request, httplib::Response& response) {
        serveForm("analytics", request, response);
    });
    _http->Post("/analyticsInit", [this](const httplib::Request& request, httplib::Response& response) {
        serveForm("analyticsInit", request, response);
    });
    _http->Post(R"(/.+)", [this](const httplib::Request& request, httplib::Response& response) {
        serveApi(request, response);
    });
    // Whatever the routes did not answer (an unknown address, a body over
    // the limit) still gets a JSON error the client can read.
    _http->set_error_handler([](const httplib::Request& request, httplib::Response& response) {
        if (!response.body.empty())
            return;
        WireError error{response.status, response.status == 413 ? "bodyTooLarge" : "notFound",
                        response.status == 413 ? "the request body is over the limit" : "nothing here"};
        response.set_content(errorBody(error), "application/json");
        std::cerr << "dromly-server: " << request.method << " " << request.path << " " << response.status
                  << "\n";
    });
    _http->set_exception_handler(
        [](const httplib::Request& request, httplib::Response& response, std::exception_ptr failure) {
            std::string why = "unknown";
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                why = e.what();
            } catch (...) {
            }
            std::cerr << "dromly-server: " << request.path << " failed: " << why << "\n";
            response.status = 500;
            response.set_content(errorBody({500, "serverError", "the server could not complete the request"}),
                                 "application/json");
        });
}

GameServer::~GameServer() = default;

int GameServer::bind() {
    if (_settings.port && *_settings.port > 0)
        _port = _http->bind_to_port(_settings.host, *_settings.port) ? *_settings.port : -1;
    else
        _port = _http->bind_to_any_port(_settings.host);
    if (_port < 0)
        std::cerr << "dromly-server: cannot listen on " << _settings.host << "\n";
    return _port;
}

bool GameServer::listen() {
    return _http->listen_after_bind();
}

void GameServer::finishServing() {
    _serving.lock();
}

std::string GameServer::baseUrl(const httplib::Request& request) const {
    std::string host = request.get_header_value("Host");
    if (!plainHost(host))
        host = _settings.host + ":" + std::to_string(_port);
    return "http://" + host;
}

void GameServer::answer(httplib::Response& response, const ApiCalls::Result& result, bool framed) {
    if (const auto* error = std::get_if<WireError>(&result)) {
        response.status = error->status;
        response.set_content(errorBody(*error), "application/json");
        return;
    }
    const Value& reply = std::get<Value>(result);
    response.status = 200;
    response.set_content(framed ? _framing.write(reply) : platform::JsonText::write(reply),
                         "application/json");
}

void GameServer::serveApi(const httplib::Request& request, httplib::Response& response) {
    std::string path = request.path.substr(1);
    std::optional<std::string> endpoint = ApiCalls::endpointOf(path);
    std::lock_guard serving(_serving);
    ApiCalls::Result result = WireError{404, "unknownEndpoint", "no endpoint " + path};
    std::string userId = request.get_header_value("USERID");
    if (endpoint) {
        auto form = bodyForm(request);
        auto data = form.find("data");
        auto read = _framing.read(
            data == form.end() ? std::nullopt : std::optional<std::string>(data->second), userId,
            request.get_header_value("SIGNATURE"), request.get_header_value("MESSAGEID"));
        if (const auto* refused = std::get_if<WireError>(&read)) {
            result = *refused;
        } else {
            Transaction transaction(_db);
            result = _calls.call(*endpoint, std::get<ApiRequest>(read), nowMs(), baseUrl(request),
                                 _settings.assetsPath);
            // A refused call changes nothing, not even the request log.
            if (std::holds_alternative<Value>(result))
                transaction.commit();
        }
    }
    answer(response, result, true);
    std::cerr << "dromly-server: " << path << " " << (userId.empty() ? "-" : userId) << " " << response.status
              << "\n";
}

void GameServer::serveForm(const std::string& kind, const httplib::Request& request,
                           httplib::Response& response) {
    std::lock_guard serving(_serving);
    auto form = bodyForm(request);
    Transaction transaction(_db);
    ApiCalls::Result result = kind == "gift"            ? _calls.sendGift(form, nowMs())
                              : kind == "analyticsInit" ? _calls.analyticsCredentials(form, nowMs())
                                                        : _calls.report(kind, form, nowMs());
    if (std::holds_alternative<Value>(result))
        transaction.commit();
    answer(response, result, false);
    std::cerr << "dromly-server: " << request.path << " " << response.status << "\n";
}

void GameServer::serveGameData(httplib::Response& response) {
    if (!_data.present()) {
        response.status = 404;
        response.set_content(errorBody({404, "noGameData", "this server has no game data file"}),
                             "application/json");
        return;
    }
    const auto& bytes = _data.bytes();
    response.set_content(std::string(bytes.begin(), bytes.end()), "application/octet-stream");
}

void GameServer::servePicture(const std::string& name, httplib::Response& response) {
    const std::filesystem::path file =
        plainPictureName(name) ? pictureFile(_settings.graphicsFolder, name) : std::filesystem::path();
    std::ifstream in(file, std::ios::binary);
    if (file.empty() || !in) {
        response.status = 404;
        response.set_content(errorBody({404, "notFound", "no such picture"}), "application/json");
        return;
    }
    response.set_content(std::string(std::istreambuf_iterator<char>(in), {}), "image/png");
}

}  // namespace dromly::server
