#include "RuntimeServices.h"

#include "core/managers/SoundsManager.h"
#include "core/service/ServiceCaller.h"
#include "platform/audio/Mixer.h"
#include "platform/device/Device.h"
#include "platform/native/DesktopNativeServices.h"
#include "platform/net/CurlHttpClient.h"
#include "single/controller/CallsMap.h"

namespace dromly {

RuntimeServices::RuntimeServices()
    : _http(std::make_shared<platform::CurlHttpClient>()),
      _natives(std::make_shared<platform::DesktopNativeServices>()) {
    ServiceCaller::setHttpClient(_http);
    // The services live inside the one sandbox object; the game's handles
    // share its ownership.
    CallsMap::setSocialNetwork(
        std::shared_ptr<platform::SocialNetwork>(_natives, &_natives->socialNetwork()));
    CallsMap::setStoreRating(std::shared_ptr<platform::StoreRating>(_natives, &_natives->storeRating()));
}

RuntimeServices::~RuntimeServices() {
    SoundsManager::setMixer(nullptr);
    CallsMap::setStoreRating(nullptr);
    CallsMap::setSocialNetwork(nullptr);
    ServiceCaller::setHttpClient(nullptr);
}

void RuntimeServices::poll(platform::Device& device, double nowMs) {
    _http->poll();
    device.update(nowMs);
    _natives->update(nowMs);
    if (_mixer) {
        _mixer->update(nowMs - _mixerMs);
        _mixerMs = nowMs;
    }
}

void RuntimeServices::useMixer(std::shared_ptr<platform::Mixer> mixer, double nowMs) {
    _mixer = mixer;
    _mixerMs = nowMs;
    SoundsManager::setMixer(std::move(mixer));
}

platform::HttpClient& RuntimeServices::http() {
    return *_http;
}

}  // namespace dromly
