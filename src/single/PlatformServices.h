#pragma once

#include <memory>

namespace platform {
class AdMediation;
class AdvertConsent;
class Billing;
class HostingPage;
class HttpClient;
class AppleSignIn;
class LocalNotifications;
class Mixer;
class PushNotifications;
class SocialNetwork;
class StoreRating;
}  // namespace platform

namespace dromly {

// The services of the runtime under the game, besides its clock, device and
// stage. The shell is handed them once, at its construction; the locator
// gives them to the services that use them. None stands for a service this
// device does not offer.
struct PlatformServices {
    // Every request to the game server and the logging endpoint.
    std::shared_ptr<platform::HttpClient> http;
    // Without one the sounds play in silence on the frame clock.
    std::shared_ptr<platform::Mixer> mixer;
    std::shared_ptr<platform::SocialNetwork> socialNetwork;
    std::shared_ptr<platform::StoreRating> storeRating;
    // Notifications the game schedules on the device itself.
    std::shared_ptr<platform::LocalNotifications> localNotifications;
    // Push registration; its device token is the player's push id.
    std::shared_ptr<platform::PushNotifications> pushNotifications;
    std::shared_ptr<platform::AppleSignIn> appleSignIn;
    // In-app purchases through the platform's store.
    std::shared_ptr<platform::Billing> billing;
    // Rewarded videos and interstitials, and the player's consent to them.
    std::shared_ptr<platform::AdMediation> adMediation;
    std::shared_ptr<platform::AdvertConsent> advertConsent;
    // The page around the browser build.
    std::shared_ptr<platform::HostingPage> hostingPage;
};

}  // namespace dromly
