#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/native/NativeResult.h"
#include "platform/signal/Signal.h"
#include "platform/value/Value.h"

namespace platform {

struct AccessToken {
    std::string token;
    std::string userId;
    double expiresAtMs = 0;  // on the clock the service was given
    std::vector<std::string> permissions;
    std::vector<std::string> declinedPermissions;

    bool validAt(double nowMs) const { return !token.empty() && expiresAtMs > nowMs; }
    bool hasPermission(const std::string& name) const;
};

struct SocialProfile {
    std::string id;
    std::string name;
};

// A game request: the dialog that sends a gift or a life to friends.
struct GameRequest {
    std::string title;
    std::string message;
    std::string data;  // travels with the request to every recipient
    std::vector<std::string> recipients;
};

struct GameRequestSent {
    std::string requestId;
    std::vector<std::string> recipients;
};

// The social network's login, graph and request dialogs. Logins, logouts and
// token changes are announced through the signals, which the game subscribes
// once; each graph request and dialog reports to its own callback.
class SocialNetwork {
public:
    using GraphCallback = std::function<void(const NativeResult&, const Value&)>;
    using GameRequestCallback = std::function<void(const NativeResult&, const GameRequestSent&)>;
    using PermissionCallback = std::function<void(const NativeResult&)>;

    virtual ~SocialNetwork() = default;

    virtual bool supported() const = 0;
    virtual void init() = 0;
    virtual std::optional<AccessToken> currentToken() const = 0;
    virtual std::optional<SocialProfile> currentProfile() const = 0;

    virtual void logIn(const std::vector<std::string>& readPermissions) = 0;
    virtual void logOut() = 0;
    virtual void requestPublishPermissions(const std::vector<std::string>& permissions,
                                           PermissionCallback done) = 0;
    // `path` as the graph names it ("me", "me/friends", ...).
    virtual void graphRequest(const std::string& path, const Value& parameters, GraphCallback done) = 0;
    virtual void showGameRequest(const GameRequest& request, GameRequestCallback done) = 0;

    Signal<const AccessToken&, const SocialProfile&>& loginSucceeded() { return _loginSucceeded; }
    Signal<>& loginCancelled() { return _loginCancelled; }
    Signal<const NativeResult&>& loginFailed() { return _loginFailed; }
    Signal<const std::optional<AccessToken>&>& tokenChanged() { return _tokenChanged; }
    // Old and new profile; a logout goes from a profile to none.
    Signal<const std::optional<SocialProfile>&, const std::optional<SocialProfile>&>& profileChanged() {
        return _profileChanged;
    }

private:
    Signal<const AccessToken&, const SocialProfile&> _loginSucceeded;
    Signal<> _loginCancelled;
    Signal<const NativeResult&> _loginFailed;
    Signal<const std::optional<AccessToken>&> _tokenChanged;
    Signal<const std::optional<SocialProfile>&, const std::optional<SocialProfile>&> _profileChanged;
};

}  // namespace platform
