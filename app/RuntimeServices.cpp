#include "RuntimeServices.h"

#include "core/service/ServiceCaller.h"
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
    CallsMap::setSocialNetwork(std::shared_ptr<platform::SocialNetwork>(_natives, &_natives->socialNetwork()));
    CallsMap::setStoreRating(std::shared_ptr<platform::StoreRating>(_natives, &_natives->storeRating()));
}

RuntimeServices::~RuntimeServices() {
    CallsMap::setStoreRating(nullptr);
    CallsMap::setSocialNetwork(nullptr);
    ServiceCaller::setHttpClient(nullptr);
}

void RuntimeServices::poll(platform::Device& device, double nowMs) {
    _http->poll();
    device.update(nowMs);
    _natives->update(nowMs);
}

platform::HttpClient& RuntimeServices::http() { return *_http; }

}  // namespace dromly
