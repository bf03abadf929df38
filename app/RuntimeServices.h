#pragma once

#include <memory>

#include "platform/net/SystemHttpClient.h"
#include "single/PlatformServices.h"

namespace platform {
class DesktopNativeServices;
class Device;
class HostingPage;
class HttpClient;
class Mixer;
}  // namespace platform

namespace dromly {

// What the desktop gives the game in place of a phone's runtime: the HTTP
// client, the native services and the sound mixer. It owns them for the whole
// run, hands them to the shell once (`platformServices`) and is polled once
// each turn of the frame loop. A phone's services outlive a launch of the
// game: a test may start the game again on the same runtime.
class RuntimeServices {
public:
    RuntimeServices();
    ~RuntimeServices();
    RuntimeServices(const RuntimeServices&) = delete;
    RuntimeServices& operator=(const RuntimeServices&) = delete;

    // Lets finished requests, device changes and native answers arrive.
    void poll(platform::Device& device, double nowMs);
    // Until no request is on the wire: every answer arrives (or its request
    // times out) before the caller moves its clock on. A headless run on the
    // virtual clock does this each frame, so a scripted run plays the same
    // whatever the network's speed.
    void awaitNetwork();

    // The mixer the game's sounds play on, from `nowMs` of the frame clock;
    // each poll moves it on by the time since the one before.
    void useMixer(std::shared_ptr<platform::Mixer> mixer, double nowMs);

    // The page around the game, in the web build only.
    void useHostingPage(std::shared_ptr<platform::HostingPage> page) { _hostingPage = std::move(page); }

    // Everything the shell is handed; the mixer once `useMixer` chose one.
    PlatformServices platformServices() const;
    platform::HttpClient& http();
    platform::DesktopNativeServices& natives() { return *_natives; }

private:
    std::shared_ptr<platform::SystemHttpClient> _http;
    std::shared_ptr<platform::DesktopNativeServices> _natives;
    std::shared_ptr<platform::Mixer> _mixer;
    std::shared_ptr<platform::HostingPage> _hostingPage;
    double _mixerMs = 0;
    double _pollMs = 0;
    double _nativesMs = 0;
};

}  // namespace dromly
