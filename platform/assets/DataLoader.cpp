/*
 * Fetches the bytes of one address, from a file or over HTTP, and ends in complete or fail. load
 * stores the callbacks and takes a reference to itself, which complete, fail or close gives up.
 * File reads and early failures go through later, while downloads answer through the HTTP client's
 * callbacks. Both endings reset the state before they call out, so a callback may start the next
 * load.
 */
#include "platform/assets/DataLoader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/clock/Clock.h"

namespace platform {

namespace {

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

DataLoader::DataLoader(AssetSource source, std::string address, Format format)
    : _source(std::move(source)), _address(std::move(address)), _format(format) {}

bool DataLoader::isRemote(const std::string& address) {
    return startsWith(address, "http://") || startsWith(address, "https://");
}

std::optional<std::string> DataLoader::localPath(const std::string& address, const std::string& packageRoot) {
    if (isRemote(address))
        return std::nullopt;
    std::string path = address;
    if (startsWith(path, "file://"))
        path = path.substr(7);
    // A query (a revision) names the same file.
    if (auto query = path.find('?'); query != std::string::npos)
        path.erase(query);
    if (path.empty())
        return std::nullopt;
    std::filesystem::path file(path);
    if (file.is_relative())
        file = std::filesystem::path(packageRoot.empty() ? "." : packageRoot) / file;
    return file.lexically_normal().string();
}

bool DataLoader::load(OnComplete onComplete, OnError onError) {
    if (_loading)
        return false;
    _onComplete = std::move(onComplete);
    _onError = std::move(onError);
    _loading = true;
    _loaded = false;
    _data.clear();
    // Needs a shared pointer that already owns this object; otherwise shared_from_this throws.
    _self = shared_from_this();
    if (!isRemote(_address)) {
        auto path = localPath(_address, _source.packageRoot).value_or("");
        later([path](DataLoader& self) { self.readFile(path); });
        return true;
    }
    HttpClient* http = _source.http ? _source.http() : nullptr;
    if (!http) {
        later([](DataLoader& self) { self.fail("no HTTP client for " + self._address); });
        return true;
    }
    HttpRequest request;
    request.method = "GET";
    request.url = _address;
    // The request holds the loader weakly; _self alone keeps it alive, so close can let it go.
    std::weak_ptr<DataLoader> weak = _self;
    _requestClient = http;
    _request = http->send(
        std::move(request),
        [weak](const HttpResponse& response) {
            if (auto self = weak.lock())
                self->complete(response.body);
        },
        [weak](const HttpError& error) {
            if (auto self = weak.lock())
                self->fail(error.message.empty() ? "download failed" : error.message);
        });
    // An id of 0 is taken as a request that did not start.
    if (_request == 0)
        later([](DataLoader& self) { self.fail("cannot download " + self._address); });
    return true;
}

void DataLoader::later(std::function<void(DataLoader&)> step) {
    // Without a clock the step runs inside load, so a callback can come before load returns.
    if (!_source.clock) {
        step(*this);
        return;
    }
    std::weak_ptr<DataLoader> weak = _self;
    _read = _source.clock->callLater(0, [weak, step = std::move(step)] {
        if (auto self = weak.lock())
            step(*self);
    });
}

void DataLoader::close() {
    _read.cancel();
    // The client is the one that gave the id, since asking the source again could give another.
    if (_request && _requestClient)
        _requestClient->cancel(_request);
    _request = 0;
    _requestClient = nullptr;
    _loading = false;
    _onComplete = nullptr;
    _onError = nullptr;
    _self.reset();
}

void DataLoader::readFile(const std::string& path) {
    std::error_code code;
    // The error code overload reports trouble as false instead of throwing. A directory also fails
    // here.
    if (path.empty() || !std::filesystem::is_regular_file(path, code)) {
        fail("no file " + (path.empty() ? _address : path));
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in.good() && !in.eof()) {
        fail("cannot read " + path);
        return;
    }
    complete(bytes.str());
}

void DataLoader::complete(std::string data) {
    // Moving _self out may leave this as the last reference, so it has to live until the callback
    // has returned.
    auto keep = std::move(_self);
    // Moved out before the call, so a load started inside the callback can set its own callbacks.
    auto onComplete = std::move(_onComplete);
    _onError = nullptr;
    _request = 0;
    _requestClient = nullptr;
    _loading = false;
    _loaded = true;
    _data = std::move(data);
    if (onComplete)
        onComplete(*this);
}

void DataLoader::fail(const std::string& message) {
    auto keep = std::move(_self);
    auto onError = std::move(_onError);
    _onComplete = nullptr;
    _request = 0;
    _requestClient = nullptr;
    _loading = false;
    if (onError)
        onError(message);
}

}  // namespace platform
