/*
 * Runs Sign in with Apple for the game and remembers the result. Construction restores the user id
 * from stored user data; startAppleAPI then subscribes to the platform service, and loginUserApple
 * starts a sign-in whose outcome returns through those subscriptions. Success is saved and flushed
 * before it is announced on the shared dispatcher, and failure is announced and clears the id and
 * credential in memory. Call startAppleAPI before loginUserApple, which does not subscribe by
 * itself.
 */
#include "single/managers/AppleSignInManager.h"

#include <memory>

#include "core/managers/StorageManager.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ObjectUtil.h"
#include "platform/display/EventDispatcher.h"
#include "platform/native/AppleSignIn.h"
#include "single/Context.h"
#include "single/events/AppleSignInManagerEvent.h"

namespace dromly {

namespace {

const char* const LOG = "AppleSignInManager";

void dispatch(const std::string& type) {
    AppleSignInManagerEvent event(type);
    // Without a dispatcher the event is dropped silently.
    if (auto* bus = Context::dispatcher())
        bus->dispatchEvent(event);
}

}  // namespace

AppleSignInManager& AppleSignInManager::instance() {
    // Created on first use; the creation goes through Context, which receives the slot along with
    // the new object.
    if (!_instance)
        Context::bindSlotIfRunning(_instance, std::unique_ptr<AppleSignInManager>(new AppleSignInManager()));
    return *_instance;
}

bool AppleSignInManager::hasInstance() {
    return _instance != nullptr;
}

void AppleSignInManager::resetForNextRun() {
    // Destroys the manager, which disconnects its callbacks. The next one starts with no
    // credential and reads the user id from storage again.
    _instance.reset();
}

AppleSignInManager::AppleSignInManager() {
    readStoredSignIn();
}

AppleSignInManager::~AppleSignInManager() {
    // The callbacks for success and failure capture this, so they have to be disconnected before
    // the object is gone.
    for (auto& subscription : _subscriptions)
        subscription.disconnect();
    _lifetime.end();
}

platform::AppleSignIn* AppleSignInManager::service() {
    // The pointer is borrowed, not owned, and is null when there is no Context or no Apple
    // service; callers check for both cases at once.
    return Context::hasInstance() ? Context::platformServices().appleSignIn.get() : nullptr;
}

// After a restart only the stored user id is relied upon.
void AppleSignInManager::readStoredSignIn() {
    // Storage is reached through Context, so without one the id simply stays unset.
    if (!Context::hasInstance())
        return;
    const platform::Value& stored =
        ObjectUtil::member(Context::storageManager().getUserData(), STORAGE_KEY.c_str());
    const platform::Value& user = ObjectUtil::member(stored, "user");
    // A user entry that is not a string, or is an empty one, is ignored and leaves _userId unset.
    if (user.is_string() && !user.get_ref<const std::string&>().empty())
        _userId = user.get<std::string>();
}

void AppleSignInManager::startAppleAPI() {
    platform::AppleSignIn* apple = service();
    // Existing subscriptions make a repeated call do nothing; otherwise each outcome would be
    // handled twice.
    if (!apple || !apple->supported() || !_subscriptions.empty())
        return;
    platform::LifetimeRef owner = _lifetime.ref();
    _subscriptions.push_back(
        apple->failed().add([this](const platform::NativeResult& error) { onFailed(error); }, owner));
    _subscriptions.push_back(apple->succeeded().add(
        [this](const platform::AppleCredential& credential) { onSignedIn(credential); }, owner));
    _subscriptions.push_back(apple->revoked().add([] { LogUtil::log(LOG, "sign-in revoked"); }, owner));
}

void AppleSignInManager::loginUserApple() {
    platform::AppleSignIn* apple = service();
    if (!apple || !apple->supported())
        return;
    // A player already signed in skips the platform dialog and goes straight to the logged-in
    // step.
    if (isAppleAuthenticated()) {
        onAppleLoggedIn();
        return;
    }
    // Returns no result here; the outcome reaches onSignedIn or onFailed through the service's
    // signals.
    apple->signIn();
}

void AppleSignInManager::onSignedIn(const platform::AppleCredential& credential) {
    _userId = credential.user;
    _credential = {{"identityToken", credential.identityToken},
                   {"authorizationCode", credential.authorizationCode},
                   {"email", credential.email},
                   {"fullName", credential.fullName}};
    StorageManager& storage = Context::storageManager();
    // Replaces the whole record under this key. The "user" entry must keep its name, as
    // readStoredSignIn looks for it at the next start.
    storage.getUserData()[STORAGE_KEY] = {{"user", credential.user}, {"credentials", _credential}};
    storage.flushData();
    // The fact only: the credential and the player's name and mail stay out
    // of the console.
    LogUtil::log(LOG, "signed in");
    // Sent last, so listeners find the id, the credential and the stored record already updated.
    dispatch(AppleSignInManagerEvent::ON_APPLE_SIGN_IN_SUCCESS);
}

void AppleSignInManager::onFailed(const platform::NativeResult& error) {
    LogUtil::log(LOG, "sign-in failed", error.errorCode, error.message);
    dispatch(AppleSignInManagerEvent::ON_APPLE_SIGN_IN_FAIL);
    // Forgets an id restored from storage as well as one from an earlier sign-in in this run.
    _userId.reset();
    _credential = nullptr;
}

}  // namespace dromly
