#pragma once

#include <functional>

#include "platform/native/SandboxService.h"
#include "platform/native/SocialNetwork.h"
#include "platform/storage/ProtectedStore.h"

namespace platform {

// A social network on the desktop with one configurable account and its
// friends. Logins grant the asked read permissions, tokens expire on the
// sandbox's clock, the graph answers for the account and its friends, and
// every game request is kept for inspection. Given a protected store, the
// session outlives the run as the service keeps it on a phone: `init` finds
// it again, a logout forgets it.
class SandboxSocialNetwork : public SocialNetwork, public SandboxService {
public:
    // Called when the session is first needed, so the store may be chosen
    // after the sandbox is made; none keeps the session for the run only.
    using SessionStore = std::function<std::optional<ProtectedStore>()>;
    static inline const std::string SESSION_OWNER = "socialNetwork";
    static inline const std::string SESSION_KEY = "session";
    // What the game asks for at login; a session that is there at start has them.
    static inline const std::vector<std::string> READ_PERMISSIONS = {"public_profile", "email",
                                                                     "user_friends"};

    struct Friend {
        std::string id;
        std::string name;
        bool playsTheGame = true;
    };
    struct Account {
        std::string userId = "100000000000001";
        std::string name = "Sandbox Player";
        std::string email = "player@sandbox.invalid";
        std::vector<Friend> friends;
        double tokenLifetimeMs = 60.0 * 24 * 3600 * 1000;
    };
    struct SentRequest {
        GameRequest request;
        std::string requestId;
    };

    SandboxSocialNetwork();
    explicit SandboxSocialNetwork(Account account);

    void setSupported(bool supported) { _supported = supported; }
    void setAccount(Account account) { _account = std::move(account); }
    // Whether the player is signed in when the game starts: a session as one
    // kept from an earlier run, or none (a kept one is forgotten).
    void setSignedIn(bool signedIn);
    void keepSessionIn(SessionStore store) { _sessionStore = std::move(store); }
    // A session kept from an earlier run, as the real service restores it.
    void restoreSession();
    const Account& account() const { return _account; }
    const std::vector<SentRequest>& sentRequests() const { return _sent; }

    bool supported() const override { return _supported; }
    void init() override;
    std::optional<AccessToken> currentToken() const override { return _token; }
    std::optional<SocialProfile> currentProfile() const override { return _profile; }
    void logIn(const std::vector<std::string>& readPermissions) override;
    void logOut() override;
    void requestPublishPermissions(const std::vector<std::string>& permissions,
                                   PermissionCallback done) override;
    void graphRequest(const std::string& path, const Value& parameters, GraphCallback done) override;
    void showGameRequest(const GameRequest& request, GameRequestCallback done) override;

private:
    static std::string outcomeOf(const NativeResult& result);
    AccessToken issueToken(const std::vector<std::string>& permissions);
    bool isFriend(const std::string& id) const;
    Value friendsWhere(bool playing) const;
    std::optional<Value> graphAnswer(const std::string& path) const;
    void signIn(const std::vector<std::string>& permissions);
    void restoreKeptSession();
    void keepSession();
    void forgetSession();

    Account _account;
    bool _supported = true;
    bool _initialised = false;
    SessionStore _sessionStore;
    std::optional<AccessToken> _token;
    std::optional<SocialProfile> _profile;
    std::vector<SentRequest> _sent;
    int _issued = 0;
};

}  // namespace platform
