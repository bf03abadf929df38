#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/clock/ScheduledCall.h"
#include "platform/net/HttpClient.h"

namespace platform {

class Clock;

// Where loaders read from: "http://" and "https://" addresses go through the
// HTTP client (a GET, answered from its poll); "file://" addresses and plain
// paths are files, a relative path taken inside the application package.
struct AssetSource {
    Clock* clock = nullptr;
    // Asked at every request, so the client can be set after the loader's owner is made.
    std::function<HttpClient*()> http;
    std::string packageRoot = ".";
};

// Loads the bytes at one address, asynchronously: nothing comes back inside
// `load`, a file is read on the clock's next tick and a download arrives from
// the HTTP client's poll. While it loads it keeps itself alive, so a caller
// need not hold it; `close` drops the load unheard. Make it with make_shared.
class DataLoader : public std::enable_shared_from_this<DataLoader> {
public:
    enum class Format { Text, Binary };
    using OnComplete = std::function<void(DataLoader& loader)>;
    using OnError = std::function<void(const std::string& message)>;

    DataLoader(AssetSource source, std::string address, Format format = Format::Text);

    // False, and nothing starts, while a load runs.
    bool load(OnComplete onComplete, OnError onError);
    void close();

    const std::string& address() const { return _address; }
    Format format() const { return _format; }
    bool loading() const { return _loading; }
    bool loaded() const { return _loaded; }
    // The text or the bytes, once loaded.
    const std::string& data() const { return _data; }

    // The file an address names, or none for a download.
    static std::optional<std::string> localPath(const std::string& address, const std::string& packageRoot);
    static bool isRemote(const std::string& address);

private:
    // On the clock's next tick (at once without a clock).
    void later(std::function<void(DataLoader&)> step);
    void readFile(const std::string& path);
    void complete(std::string data);
    void fail(const std::string& message);

    AssetSource _source;
    std::string _address;
    Format _format;
    bool _loading = false;
    bool _loaded = false;
    std::string _data;
    OnComplete _onComplete;
    OnError _onError;
    ScheduledCall _read;
    HttpClient::RequestId _request = 0;
    HttpClient* _requestClient = nullptr;
    std::shared_ptr<DataLoader> _self;
};

using DataLoaderPtr = std::shared_ptr<DataLoader>;

}  // namespace platform
