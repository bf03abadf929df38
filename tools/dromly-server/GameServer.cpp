/*
 * Accepts HTTP requests on one port and turns each into a JSON or file reply. The constructor
 * builds the database, rules and call handlers, then registers the routes; bind() must succeed
 * before listen() serves them. POST bodies pass through withBody, then serveApi checks the wire
 * framing or serveForm takes the fields as sent, and both run the call inside a transaction that
 * is committed only when it returns a value. Those two share the _serving mutex, so one such call
 * runs at a time, while file and picture replies do not take it. Requests that end without a body
 * get their JSON error from the library's error handler.
 */
#include "GameServer.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include "CrossOrigin.h"
#include "GuardedHttpServer.h"
#include "RequestLog.h"
#include "platform/codec/JsonText.h"

namespace dromly::server {

namespace {

using platform::Value;

// Wall-clock milliseconds since the epoch, so the value follows changes to the system clock and is
// not guaranteed to rise from one call to the next.
std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// A load problem is logged and does not stop the server: the object is returned either way, and
// serveGameData asks present() before sending anything.
GameDataFile loadData(const ServerSettings& settings) {
    std::string problem;
    GameDataFile data = GameDataFile::load(settings.dataFile, settings.dataRevision, problem);
    if (!problem.empty())
        RequestLog::line(RequestLog::escaped(problem, true) + "; clients use their packaged copy");
    return data;
}

WireFraming::Switches switchesOf(const ServerSettings& settings) {
    // The values are matched by position, so this order must follow the fields of
    // WireFraming::Switches; swapping two of the same type would still compile.
    return {settings.key, settings.cipherKey, settings.useSignature, settings.useMessageId,
            settings.useCipher};
}

std::string errorBody(const WireError& error) {
    return platform::JsonText::write(Value{{"error", error.code}, {"message", error.message}});
}

// Only the body's fields: a field of the address must not stand in for one
// of the signed body.
std::map<std::string, std::string> bodyForm(const std::string& body) {
    httplib::Params fields;
    // This splits the text at '&' and '=' and decodes the escapes. It is in the library's internal
    // namespace, so an update of the library may change it.
    httplib::detail::parse_query_text(body, fields);
    std::map<std::string, std::string> form;
    // emplace keeps the value already there, so when a field is repeated the first one counts:
    // "a=1&a=2" gives a = 1.
    for (const auto& [name, value] : fields)
        form.emplace(name, value);
    return form;
}

// The error of a status no route answered itself.
WireError statusError(int status) {
    // The status was set before this is asked, by the library or by withBody; one that is not
    // listed keeps its number under the general text.
    switch (status) {
        case 413:
            return {413, "bodyTooLarge", "the request body is over the limit"};
        case 415:
            return {415, "unsupportedBody", "the body is not a URL-encoded form"};
        case 400:
            return {400, "badRequest", "the request is malformed or did not arrive whole in time"};
        default:
            return {status, "notFound", "nothing here"};
    }
}

using BodyHandler = std::function<void(const httplib::Request&, httplib::Response&, const std::string& body)>;

// Reads the body itself, up to `maxBody`, and hands it on whole. The library
// caps URL-encoded form bodies, the game's framing, at 8 KiB of its own when
// it reads them, far below the limit this server announces; a body read here
// takes the library's other path, which knows no such cap. A body over the
// limit is read to its end and dropped, so the connection stays in step, and
// answered 413; a multipart body (never the game's) is refused the same way.
httplib::Server::HandlerWithContentReader withBody(std::size_t maxBody, BodyHandler handler) {
    return
        [maxBody, handler = std::move(handler)](const httplib::Request& request, httplib::Response& response,
                                                const httplib::ContentReader& reader) {
            std::string body;
            std::size_t received = 0;
            auto collect = [&](const char* data, std::size_t size) {
                // Every byte is counted but stored only while the total fits. With a limit of 100
                // and two chunks of 60, the body stops at 60 bytes and received reaches 120, so
                // the test below refuses it and the handler never sees a cut body.
                received += size;
                if (received <= maxBody)
                    body.append(data, size);
                // Returning false would make the library abandon the read, leaving the rest of the
                // body on the connection.
                return true;
            };
            bool multipart = request.is_multipart_form_data();
            // A multipart body needs the reader's two-callback form: the first accepts each part's
            // header, the second receives its content.
            bool whole = multipart ? reader([](const httplib::MultipartFormData&) { return true; }, collect)
                                   : reader(collect);
            if (!whole)
                return;  // the library has set 400 or 413
            if (received > maxBody) {
                // Only the status is set here and for 415; the body stays empty so that the error
                // handler writes the JSON.
                response.status = 413;
            } else if (multipart) {
                response.status = 415;
            } else {
                handler(request, response, body);
            }
        };
}

// A file's name: letters, digits, '_' and '-', then one of the extensions;
// nothing that could climb out of the folder.
bool plainFileName(const std::string& name, std::initializer_list<std::string_view> extensions) {
    // The last dot splits the name. "a.png" passes; ".png" has nothing before the dot, "a.b.png"
    // leaves a dot in the first part, and "a.PNG" fails because extensions are compared exactly.
    // The limit of 128 includes the extension.
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || name.size() > 128 ||
        std::find(extensions.begin(), extensions.end(), std::string_view(name).substr(dot)) ==
            extensions.end())
        return false;
    // The parameter is unsigned char because isalnum is undefined for the negative values a plain
    // char may hold.
    return std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(dot),
                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

bool plainPictureName(const std::string& name) {
    return plainFileName(name, {".png"});
}

// What the browser build fetches of the package: atlases, clips, sounds.
const char* packageFileType(const std::string& name) {
    // Other extensions that servePackageFile admits, such as ".json" or ".ttf", get the general
    // binary type at the end.
    if (name.ends_with(".png"))
        return "image/png";
    if (name.ends_with(".jpg"))
        return "image/jpeg";
    if (name.ends_with(".xml"))
        return "application/xml";
    if (name.ends_with(".zip"))
        return "application/zip";
    if (name.ends_with(".wav"))
        return "audio/wav";
    return "application/octet-stream";
}

// The file of that name inside the folder, links resolved; empty for one
// that is missing, not a plain file, or lies outside the folder.
std::filesystem::path pictureFile(const std::string& folder, const std::string& name) {
    namespace fs = std::filesystem;
    // With an error code, the filesystem calls report a missing folder or file through it instead
    // of throwing.
    std::error_code code;
    const fs::path root = fs::canonical(folder, code);
    if (code)
        return {};
    const fs::path file = fs::canonical(root / name, code);
    // Both paths are canonical, so comparing the parent with the root catches a link that leads
    // elsewhere, and also a file in a subfolder.
    if (code || file.parent_path() != root || !fs::is_regular_file(file, code))
        return {};
    return file;
}

// Gives "initGame" for "//initGame", and an empty string for a path of slashes alone.
std::string withoutLeadingSlashes(const std::string& path) {
    const auto first = path.find_first_not_of('/');
    return first == std::string::npos ? "" : path.substr(first);
}

// Limits a Host header to the characters of a name or address with a port, such as
// "localhost:8080" or "[::1]:8080", because baseUrl copies it into addresses sent to clients. A
// '/', '@' or space makes it fail.
bool plainHost(const std::string& host) {
    return !host.empty() && host.size() < 256 && std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == ':' || c == '-' || c == '[' || c == ']';
    });
}

}  // namespace

// Members are initialised in the order the class declares them, whatever the order here. Several
// take earlier ones by reference or read the settings already moved into _settings, so the
// declarations must keep this sequence.
GameServer::GameServer(ServerSettings settings, Value content)
    : _settings(std::move(settings)),
      _db(_settings.database),
      _store(_db),
      _data(loadData(_settings)),
      _draws(_settings.seed),
      _rules(_data, std::move(content), _draws),
      _framing(switchesOf(_settings)),
      _calls(_store, _rules, _data, _settings.storeKey),
      _http(std::make_unique<GuardedHttpServer>(GuardedHttpServer::Limits{})) {
    // The library's own limit is set to the same number that withBody counts against.
    _http->set_payload_max_length(_settings.maxBody);
    // An address typed with a doubled slash ("http://host//initGame") means
    // the same as with one: every route takes a run of slashes as one.
    _http->Get(R"(/+([^/]+/+)?assets/+(mobile|web)Data\.bin)",
               [this](const httplib::Request&, httplib::Response& response) { serveGameData(response); });
    // The first group is the optional folder before "assets", so the picture's name is the second;
    // it cannot contain a slash.
    _http->Get(R"(/+([^/]+/+)?assets/+graphics/+([^/]+))",
               [this](const httplib::Request& request, httplib::Response& response) {
                   servePicture(request.matches[2].str(), response);
               });
    // The package's own files under the client's version, as a browser build
    // loads them from the asset base the start-up reply names.
    _http->Get(R"(/+v[0-9.]+/+(atlases|anim|backgrounds|sounds|fontpages|fonts|frames|skeletal)/+([^/]+))",
               [this](const httplib::Request& request, httplib::Response& response) {
                   servePackageFile(request.matches[1].str(), request.matches[2].str(), response);
               });
    _http->Get(ApiCalls::CROSS_PROMOTION_PATH,
               [this](const httplib::Request& request, httplib::Response& response) {
                   response.set_content(platform::JsonText::write(_rules.crossPromotion(baseUrl(request))),
                                        "application/json");
               });
    // Each handler keeps its own copy of kind, since it runs long after this constructor and its
    // locals are gone.
    auto form = [this](std::string kind) {
        return withBody(_settings.maxBody,
                        [this, kind](const httplib::Request& request, httplib::Response& response,
                                     const std::string& body) { serveForm(kind, request, response, body); });
    };
    _http->Post(R"(/+sendGift)", form("gift"));
    _http->Post(R"(/+log)", form("errorLog"));
    _http->Post(R"(/+analytics)", form("analytics"));
    _http->Post(R"(/+analyticsInit)", form("analyticsInit"));
    // The library tries routes in the order they were registered and takes the first match, so
    // this catch-all must stay after the specific POST routes or it would swallow them.
    _http->Post(R"(/.+)", withBody(_settings.maxBody,
                                   [this](const httplib::Request& request, httplib::Response& response,
                                          const std::string& body) { serveApi(request, response, body); }));
    // The browser build's page on another loopback port may call the server.
    _http->Options(R"(/.*)", [](const httplib::Request& request, httplib::Response& response) {
        CrossOrigin::preflight(request, response);
    });
    // Set once for the whole server, so that individual handlers need not add these headers
    // themselves.
    _http->set_post_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        CrossOrigin::allow(request, response);
    });
    // Whatever the routes did not answer (an unknown address, a body over
    // the limit, a request that did not arrive whole in time) still gets a
    // JSON error the client can read.
    _http->set_error_handler([](const httplib::Request& request, httplib::Response& response) {
        // Replies with an error status also come through here when a route wrote them itself.
        // Those already have a body, and are left alone so that their text survives and they are
        // not logged twice.
        if (!response.body.empty())
            return;
        response.set_content(errorBody(statusError(response.status)), "application/json");
        RequestLog::line(RequestLog::escaped(request.method) + " " + RequestLog::escaped(request.path) + " " +
                         std::to_string(response.status));
    });
    _http->set_exception_handler([](const httplib::Request& request, httplib::Response& response,
                                    std::exception_ptr failure) {
        // Stays "unknown" for a thrown object that is not a std::exception. The reason goes to the
        // log only; the client gets a fixed text.
        std::string why = "unknown";
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            why = e.what();
        } catch (...) {
        }
        RequestLog::line(RequestLog::escaped(request.path) + " failed: " + RequestLog::escaped(why, true));
        response.status = 500;
        response.set_content(errorBody({500, "serverError", "the server could not complete the request"}),
                             "application/json");
    });
}

// Defined in this file, where GuardedHttpServer is a complete type, as deleting it through the
// smart pointer requires.
GameServer::~GameServer() = default;

// No port, or port 0, lets the system choose a free one. Returns the port in use, or a negative
// number on failure; baseUrl falls back on the stored value.
int GameServer::bind() {
    if (_settings.port && *_settings.port > 0)
        _port = _http->bind_to_port(_settings.host, *_settings.port) ? *_settings.port : -1;
    else
        _port = _http->bind_to_any_port(_settings.host);
    if (_port < 0)
        RequestLog::line("cannot listen on " + RequestLog::escaped(_settings.host));
    return _port;
}

// Blocks the calling thread while the server runs, and needs a successful bind() first.
bool GameServer::listen() {
    return _http->listen_after_bind();
}

// Waits for the API or form call in progress to end, then keeps the mutex: nothing here unlocks
// it, so later calls of that kind wait before touching the database. It must not be called from a
// thread already inside one of them.
void GameServer::finishServing() {
    _serving.lock();
}

std::string GameServer::baseUrl(const httplib::Request& request) const {
    std::string host = request.get_header_value("Host");
    if (!plainHost(host))
        host = _settings.host + ":" + std::to_string(_port);
    return "http://" + host;
}

// Errors go out as plain JSON even when framed is true; only a successful reply passes through
// _framing.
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

void GameServer::serveApi(const httplib::Request& request, httplib::Response& response,
                          const std::string& body) {
    const std::string path = withoutLeadingSlashes(request.path);
    std::optional<std::string> endpoint = ApiCalls::endpointOf(path);
    // Held to the end of the function, so the framing check, the database work, the reply and the
    // log line of one call do not mix with another's.
    std::lock_guard serving(_serving);
    // This stands as the answer unless the path names an endpoint; both branches below replace it.
    ApiCalls::Result result = WireError{404, "unknownEndpoint", "no endpoint " + path};
    std::string userId = request.get_header_value("USERID");
    if (endpoint) {
        auto form = bodyForm(body);
        auto data = form.find("data");
        // A missing "data" field is passed as no value, which keeps it distinct from one that was
        // sent empty.
        auto read = _framing.read(
            data == form.end() ? std::nullopt : std::optional<std::string>(data->second), userId,
            request.get_header_value("SIGNATURE"), request.get_header_value("MESSAGEID"));
        if (const auto* refused = std::get_if<WireError>(&read)) {
            result = *refused;
        } else {
            // Opened only after the framing has accepted the request, so a refused one starts no
            // transaction. An exception from the call skips the commit and reaches the exception
            // handler, which answers 500.
            Transaction transaction(_db);
            result = _calls.call(*endpoint, std::get<ApiRequest>(read), nowMs(), baseUrl(request),
                                 _settings.assetsPath);
            // A refused call changes nothing, not even the request log.
            if (std::holds_alternative<Value>(result))
                transaction.commit();
        }
    }
    answer(response, result, true);
    // The path and user id come from the request, so they are escaped before they enter the log;
    // "-" marks a request without a user id.
    RequestLog::line(RequestLog::escaped(path) + " " + (userId.empty() ? "-" : RequestLog::escaped(userId)) +
                     " " + std::to_string(response.status));
}

void GameServer::serveForm(const std::string& kind, const httplib::Request& request,
                           httplib::Response& response, const std::string& body) {
    std::lock_guard serving(_serving);
    auto form = bodyForm(body);
    Transaction transaction(_db);
    // Any kind but the two named goes to report, which receives it as an argument; the routes
    // above send "errorLog" and "analytics" that way.
    ApiCalls::Result result = kind == "gift"            ? _calls.sendGift(form, nowMs())
                              : kind == "analyticsInit" ? _calls.analyticsCredentials(form, nowMs())
                                                        : _calls.report(kind, form, nowMs());
    if (std::holds_alternative<Value>(result))
        transaction.commit();
    // These replies are unframed JSON, in success as in error.
    answer(response, result, false);
    RequestLog::line(RequestLog::escaped(request.path) + " " + std::to_string(response.status));
}

// The mobile and web addresses both lead here and receive the same bytes.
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

void GameServer::servePackageFile(const std::string& folder, const std::string& name,
                                  httplib::Response& response) {
    // The package folders are looked for beside the game data file. The folder's name can only be
    // one of those listed in the route, so just the file's name is checked below.
    const std::filesystem::path package = std::filesystem::path(_settings.dataFile).parent_path() / folder;
    const std::filesystem::path file =
        plainFileName(name, {".png", ".jpg", ".xml", ".zip", ".wav", ".json", ".fnt", ".ttf", ".bin"})
            ? pictureFile(package.string(), name)
            : std::filesystem::path();
    // A refused name leaves the path empty. Opening it fails harmlessly, and a bad name, a missing
    // file and an unreadable one all give the same 404.
    std::ifstream in(file, std::ios::binary);
    if (file.empty() || !in) {
        response.status = 404;
        response.set_content(errorBody({404, "notFound", "no such file"}), "application/json");
        return;
    }
    response.set_content(std::string(std::istreambuf_iterator<char>(in), {}), packageFileType(name));
}

void GameServer::servePicture(const std::string& name, httplib::Response& response) {
    // The name is checked before the disk is touched; pictureFile then resolves links and confirms
    // that the file lies directly in the graphics folder.
    const std::filesystem::path file =
        plainPictureName(name) ? pictureFile(_settings.graphicsFolder, name) : std::filesystem::path();
    std::ifstream in(file, std::ios::binary);
    if (file.empty() || !in) {
        response.status = 404;
        response.set_content(errorBody({404, "notFound", "no such picture"}), "application/json");
        return;
    }
    // The whole picture is read into memory before it is sent. Binary mode matters on Windows,
    // where text mode would alter line-ending bytes.
    response.set_content(std::string(std::istreambuf_iterator<char>(in), {}), "image/png");
}

}  // namespace dromly::server
