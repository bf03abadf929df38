#pragma once

#include "platform/native/SandboxAdMediation.h"
#include "platform/native/SandboxAdvertConsent.h"
#include "platform/native/SandboxAppleSignIn.h"
#include "platform/native/SandboxBilling.h"
#include "platform/native/SandboxLocalNotifications.h"
#include "platform/native/SandboxPushNotifications.h"
#include "platform/native/SandboxSocialNetwork.h"
#include "platform/native/SandboxStoreRating.h"

namespace platform {

// Every native service of the desktop in one place, driven by one update a
// frame: what the application wires in where a phone has its extensions.
// The store sells whatever the game asks for, so purchases can be played
// through end to end.
class DesktopNativeServices {
public:
    static inline std::string OPEN_CATALOGUE_PRICE = "$0.99";

    explicit DesktopNativeServices(SandboxBilling::Style storeStyle = SandboxBilling::Style::GooglePlay);

    void update(double nowMs);

    SandboxSocialNetwork& socialNetwork() { return _social; }
    SandboxAppleSignIn& appleSignIn() { return _apple; }
    SandboxPushNotifications& pushNotifications() { return _push; }
    SandboxLocalNotifications& localNotifications() { return _local; }
    SandboxStoreRating& storeRating() { return _rating; }
    SandboxBilling& billing() { return _billing; }
    SandboxAdMediation& adMediation() { return _ads; }
    SandboxAdvertConsent& advertConsent() { return _consent; }

private:
    SandboxSocialNetwork _social;
    SandboxAppleSignIn _apple;
    SandboxPushNotifications _push;
    SandboxLocalNotifications _local;
    SandboxStoreRating _rating;
    SandboxBilling _billing;
    SandboxAdMediation _ads;
    SandboxAdvertConsent _consent;
};

}  // namespace platform
