#include "RuntimeServices.h"

#include "platform/audio/Mixer.h"
#include "platform/device/Device.h"
#include "platform/native/DesktopNativeServices.h"
#include "platform/net/SystemHttpClient.h"
#include "platform/storage/AppStorage.h"
#include "platform/storage/ProtectedStore.h"

namespace dromly {

RuntimeServices::RuntimeServices()
    : _http(std::make_shared<platform::SystemHttpClient>()),
      _natives(std::make_shared<platform::DesktopNativeServices>()) {
    // The social network keeps its session beside the player's files, as a
    // phone's does between launches; the folder is the one of the run.
    const auto protectedStore = [] {
        return std::optional(platform::ProtectedStore::inside(platform::AppStorage()));
    };
    _natives->socialNetwork().keepSessionIn(protectedStore);
    // So does the store its transactions: one left open is delivered again
    // at the next launch.
    _natives->billing().keepRecordsIn(protectedStore);
}

RuntimeServices::~RuntimeServices() = default;

void RuntimeServices::poll(platform::Device& device, double nowMs) {
    _http->poll();
    device.update(nowMs);
    // A later run of the game on this runtime starts its clock again at 0;
    // the native services' time runs on, so what they owe still arrives.
    _nativesMs += nowMs >= _pollMs ? nowMs - _pollMs : nowMs;
    _pollMs = nowMs;
    _natives->update(_nativesMs);
    if (_mixer) {
        _mixer->update(nowMs - _mixerMs);
        _mixerMs = nowMs;
    }
}

void RuntimeServices::awaitNetwork() {
    constexpr int WAIT_MS = 50;
    while (_http->pending() > 0) {
        _http->wait(WAIT_MS);
        _http->poll();
    }
}

void RuntimeServices::useMixer(std::shared_ptr<platform::Mixer> mixer, double nowMs) {
    _mixer = std::move(mixer);
    _mixerMs = nowMs;
}

PlatformServices RuntimeServices::platformServices() const {
    PlatformServices services;
    services.http = _http;
    services.mixer = _mixer;
    services.hostingPage = _hostingPage;
    // The services live inside the one sandbox object; the game's handles
    // share its ownership.
    services.socialNetwork = std::shared_ptr<platform::SocialNetwork>(_natives, &_natives->socialNetwork());
    services.storeRating = std::shared_ptr<platform::StoreRating>(_natives, &_natives->storeRating());
    services.localNotifications =
        std::shared_ptr<platform::LocalNotifications>(_natives, &_natives->localNotifications());
    services.pushNotifications =
        std::shared_ptr<platform::PushNotifications>(_natives, &_natives->pushNotifications());
    services.appleSignIn = std::shared_ptr<platform::AppleSignIn>(_natives, &_natives->appleSignIn());
    services.billing = std::shared_ptr<platform::Billing>(_natives, &_natives->billing());
    services.adMediation = std::shared_ptr<platform::AdMediation>(_natives, &_natives->adMediation());
    services.advertConsent = std::shared_ptr<platform::AdvertConsent>(_natives, &_natives->advertConsent());
    return services;
}

platform::HttpClient& RuntimeServices::http() {
    return *_http;
}

}  // namespace dromly
