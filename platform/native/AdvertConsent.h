#pragma once

#include <functional>
#include <string>

namespace platform {

// The advert consent service: whether consent must be asked in the player's
// region, the consent form, and whether adverts may be requested.
class AdvertConsent {
public:
    static constexpr int STATUS_UNKNOWN = 0;
    static constexpr int STATUS_NOT_REQUIRED = 1;
    static constexpr int STATUS_REQUIRED = 2;
    static constexpr int STATUS_OBTAINED = 3;

    using Done = std::function<void()>;
    using Failed = std::function<void(const std::string& errorId, const std::string& message)>;

    virtual ~AdvertConsent() = default;

    virtual bool supportsMobileAds() const = 0;
    virtual void setupMobileAds() = 0;
    virtual void initialise(Done onInitialised) = 0;

    virtual void requestInfoUpdate(Done onSuccess, Failed onFailure) = 0;
    virtual bool formAvailable() const = 0;
    virtual bool canRequestAds() const = 0;
    virtual int consentStatus() const = 0;
    // The player allows adverts that use personal data: they said so in the
    // form, or their region does not ask. False until the information is in.
    virtual bool consentGiven() const = 0;

    virtual void loadForm(Done onLoaded, Failed onFailure) = 0;
    virtual void showForm(Done onDismissed) = 0;
};

}  // namespace platform
