#pragma once

#include "platform/native/SandboxService.h"
#include "platform/native/SocialNetwork.h"

namespace platform {

// A social network on the desktop with one configurable account and its
// friends. Logins grant the asked read permissions, tokens expire on the
// sandbox's clock, the graph answers for the account and its friends, and
// every game request is kept for inspection.
class SandboxSocialNetwork : public SocialNetwork, public SandboxService {
public:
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
    // A session kept from an earlier run, as the real service restores it.
    void restoreSession();
    const Account& account() const { return _account; }
    const std::vector<SentRequest>& sentRequests() const { return _sent; }

    bool supported() const override { return _supported; }
    void init() override { _initialised = true; }
    std::optional<AccessToken> currentToken() const override { return _token; }
    std::optional<SocialProfile> currentProfile() const override { return _profile; }
    void logIn(const std::vector<std::string>& readPermissions) override;
    void logOut() override;
    void requestPublishPermissions(const std::vector<std::string>& permissions,
                                   PermissionCallback done) override;
    void graphRequest(const std::string& path, const Value& parameters, GraphCallback done) override;
    void showGameRequest(const GameRequest& request, GameRequestCallback done) override;

private:
    AccessToken issueToken(const std::vector<std::string>& permissions);
    bool isFriend(const std::string& id) const;
    Value friendsWhere(bool playing) const;
    std::optional<Value> graphAnswer(const std::string& path) const;
    void signIn(const std::vector<std::string>& permissions);

    Account _account;
    bool _supported = true;
    bool _initialised = false;
    std::optional<AccessToken> _token;
    std::optional<SocialProfile> _profile;
    std::vector<SentRequest> _sent;
    int _issued = 0;
};

}  // namespace platform
