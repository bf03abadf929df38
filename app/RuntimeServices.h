#pragma once

#include <memory>

namespace platform {
class CurlHttpClient;
class DesktopNativeServices;
class Device;
class HttpClient;
}  // namespace platform

namespace dromly {

// What the desktop gives the game in place of a phone's runtime: the HTTP
// client and the native services. It hands them to the game at start, takes
// them back at the end, and is polled once each turn of the frame loop.
class RuntimeServices {
public:
    RuntimeServices();
    ~RuntimeServices();
    RuntimeServices(const RuntimeServices&) = delete;
    RuntimeServices& operator=(const RuntimeServices&) = delete;

    // Lets finished requests, device changes and native answers arrive.
    void poll(platform::Device& device, double nowMs);

    platform::HttpClient& http();
    platform::DesktopNativeServices& natives() { return *_natives; }

private:
    std::shared_ptr<platform::CurlHttpClient> _http;
    std::shared_ptr<platform::DesktopNativeServices> _natives;
};

}  // namespace dromly
