/*
 * Opens the sandbox store's catalogue at a default price and passes each update's time to all the
 * services.
 */
#include "platform/native/DesktopNativeServices.h"

namespace platform {

DesktopNativeServices::DesktopNativeServices(SandboxBilling::Style storeStyle) : _billing(storeStyle) {
    // The number is separate from the price text, so change both together.
    _billing.setOpenCatalogue(OPEN_CATALOGUE_PRICE, 0.99);
}

void DesktopNativeServices::update(double nowMs) {
    for (SandboxService* service : std::initializer_list<SandboxService*>{
             &_social, &_apple, &_push, &_local, &_rating, &_billing, &_ads, &_consent}) {
        service->update(nowMs);
    }
}

}  // namespace platform
