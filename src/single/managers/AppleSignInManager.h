#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/signal/Lifetime.h"
#include "platform/signal/SignalConnection.h"
#include "platform/value/Value.h"

namespace platform {
class AppleSignIn;
struct AppleCredential;
struct NativeResult;
}  // namespace platform

namespace dromly {

// Sign in with Apple: a way past the start screen that keeps the player's
// id. The credential the platform hands over is kept under `appleSignIn` of
// the active record, which the storage holds in the protected store; no part
// of it is ever written to the console. One instance, made on first use and
// reached through `instance`, not through the locator.
class AppleSignInManager {
public:
    static inline const std::string STORAGE_KEY = "appleSignIn";

    static AppleSignInManager& instance();
    static bool hasInstance();
    // The next run reads the stored sign-in again.
    static void resetForNextRun();

    AppleSignInManager(const AppleSignInManager&) = delete;
    AppleSignInManager& operator=(const AppleSignInManager&) = delete;
    ~AppleSignInManager();

    // Once, from the loading chain: listens to the platform's answers.
    void startAppleAPI();
    // The start screen's Apple button.
    void loginUserApple();
    // An Apple user id is held (also one stored by an earlier run).
    bool isAppleAuthenticated() const { return _userId.has_value(); }
    const std::optional<std::string>& userId() const { return _userId; }
    // The player asked again while signed in: nothing more to do.
    void onAppleLoggedIn() {}

private:
    static inline std::unique_ptr<AppleSignInManager> _instance;
    AppleSignInManager();

    // The device's service, as the shell was handed it; none where the
    // device has none or before the locator exists.
    static platform::AppleSignIn* service();
    void readStoredSignIn();
    void onSignedIn(const platform::AppleCredential& credential);
    void onFailed(const platform::NativeResult& error);

    std::optional<std::string> _userId;
    platform::Value _credential;
    std::vector<platform::SignalConnection> _subscriptions;
    platform::Lifetime _lifetime;
};

}  // namespace dromly
