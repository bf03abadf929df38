/*
 * Sets the contract between the game and a push provider: requests go in through pure virtual
 * calls, and outcomes come back through signals. The signals are kept here and handed out by
 * reference, so an implementation dispatches through the same accessors that its listeners use.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/native/NotificationService.h"

namespace platform {

struct PushSetup {
    std::string provider;  // "onesignal"
    std::string applicationId;
    bool showWhenActive = true;
    std::vector<NotificationChannel> channels;
};

// Push notifications through a provider: registration gives the device
// token (the push id) that the game server is told.
class PushNotifications : public NotificationService {
public:
    virtual bool supportsProvider(const std::string& provider) const = 0;
    virtual void setup(const PushSetup& setup) = 0;
    // Returned by value, so the caller's copy is unaffected by a later change of token.
    virtual std::string deviceToken() const = 0;
    virtual bool canSendTags() const = 0;
    virtual void sendTags(const std::map<std::string, std::string>& tags) = 0;

    Signal<>& registrationStarted() { return _registrationStarted; }
    // The string comes by reference, so a listener that needs it after the dispatch must copy it.
    Signal<const std::string&>& registrationSucceeded() { return _registrationSucceeded; }
    Signal<const std::string&>& tokenChanged() { return _tokenChanged; }
    Signal<const std::string&>& registrationFailed() { return _registrationFailed; }
    Signal<const std::string&>& error() { return _error; }

private:
    Signal<> _registrationStarted;
    Signal<const std::string&> _registrationSucceeded;
    Signal<const std::string&> _tokenChanged;
    Signal<const std::string&> _registrationFailed;
    Signal<const std::string&> _error;
};

}  // namespace platform
