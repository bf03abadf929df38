/*
 * Plays a social network for one account. Logins, permission, graph and game requests take their
 * scripted step when called, but their outcome is worked out later, on the sandbox's clock,
 * against the session as it stands by then. `_token` and `_profile` are that session: `signIn`
 * sets and stores them, a logout clears and forgets them. A stored session is read back only by
 * `init`, so the store and the account have to be set before it.
 */
#include "platform/native/SandboxSocialNetwork.h"

#include <algorithm>

#include "platform/codec/JsonText.h"

namespace platform {

bool AccessToken::hasPermission(const std::string& name) const {
    return std::find(permissions.begin(), permissions.end(), name) != permissions.end();
}

SandboxSocialNetwork::SandboxSocialNetwork() : SandboxSocialNetwork(Account{}) {}

SandboxSocialNetwork::SandboxSocialNetwork(Account account)
    : SandboxService("social"), _account(std::move(account)) {}

// Signing in here issues a token and sends the signals of `signIn`. Signing out takes effect at
// once and sends none, unlike `logOut`.
void SandboxSocialNetwork::setSignedIn(bool signedIn) {
    if (signedIn) {
        signIn(READ_PERMISSIONS);
        return;
    }
    _token.reset();
    _profile.reset();
    forgetSession();
}

// The running number keeps the tokens of one sandbox apart: for user 42 the first is SBXTOKEN1X42,
// the second SBXTOKEN2X42. The lifetime counts from `now()`, which inside a delivered call is the
// moment that call was due.
AccessToken SandboxSocialNetwork::issueToken(const std::vector<std::string>& permissions) {
    AccessToken token;
    token.token = "SBXTOKEN" + std::to_string(++_issued) + "X" + _account.userId;
    token.userId = _account.userId;
    token.expiresAtMs = now() + _account.tokenLifetimeMs;
    token.permissions = permissions;
    return token;
}

void SandboxSocialNetwork::init() {
    _initialised = true;
    restoreKeptSession();
}

// The session of an earlier run, as the service hands it over at start: no
// notice, it is simply there. One for another account is not this one's.
void SandboxSocialNetwork::restoreKeptSession() {
    // A session that is already there, as after `setSignedIn(true)`, wins over the stored one.
    if (!_sessionStore || _token)
        return;
    std::optional<ProtectedStore> store = _sessionStore();
    std::optional<Bytes> bytes = store ? store->read(SESSION_OWNER, SESSION_KEY) : std::nullopt;
    if (!bytes)
        return;
    auto kept =
        JsonText::parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!kept || !kept.value().is_object()) {
        log("social session unreadable; signed out");
        return;
    }
    const Value& session = kept.value();
    AccessToken token;
    token.token = session.value("token", std::string());
    token.userId = session.value("userId", std::string());
    // A missing expiry reads as 0, which `validAt` rejects at any time of a clock that starts at 0
    // and never goes back: the player appears signed in, but requests fail for want of a valid
    // session.
    token.expiresAtMs = session.value("expiresAtMs", 0.0);
    for (const Value& permission : session.value("permissions", Value::array()))
        if (permission.is_string())
            token.permissions.push_back(permission.get<std::string>());
    if (token.token.empty() || token.userId != _account.userId)
        return;
    // Set directly, since `signIn` would issue a new token and write that over the stored one.
    _token = token;
    _profile = SocialProfile{_account.userId, _account.name};
    log("social session restored for " + _account.name);
}

// Called after each change to the token's permissions or the token itself. Without a store nothing
// is written, and a failed write is only logged: the session goes on in memory.
void SandboxSocialNetwork::keepSession() {
    std::optional<ProtectedStore> store = _sessionStore ? _sessionStore() : std::nullopt;
    if (!store || !_token)
        return;
    Value permissions = Value::array();
    for (const auto& permission : _token->permissions)
        permissions.push_back(permission);
    std::string text = JsonText::write({{"token", _token->token},
                                        {"userId", _token->userId},
                                        {"expiresAtMs", _token->expiresAtMs},
                                        {"permissions", permissions}});
    std::string error;
    if (!store->write(SESSION_OWNER, SESSION_KEY,
                      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), &error))
        log("social session not kept: " + error);
}

void SandboxSocialNetwork::forgetSession() {
    if (std::optional<ProtectedStore> store = _sessionStore ? _sessionStore() : std::nullopt)
        store->remove(SESSION_OWNER, SESSION_KEY);
}

// The session is complete and stored before a signal goes out, so a handler reading `currentToken`
// or `currentProfile` finds the new one. The token is new each time and is announced each time;
// the profile only when there was none or its id differs, so a second login to the same account
// sends `tokenChanged` alone.
void SandboxSocialNetwork::signIn(const std::vector<std::string>& permissions) {
    std::optional<SocialProfile> before = _profile;
    _token = issueToken(permissions);
    _profile = SocialProfile{_account.userId, _account.name};
    keepSession();
    tokenChanged().dispatch(_token);
    if (!before || before->id != _profile->id)
        profileChanged().dispatch(before, _profile);
}

void SandboxSocialNetwork::restoreSession() {
    signIn({"public_profile"});
}

void SandboxSocialNetwork::logIn(const std::vector<std::string>& readPermissions) {
    // Taken now rather than on delivery, so two logins get their steps in call order even when the
    // second has the shorter delay.
    Step step = nextStep("login");
    later(step.delayMs, [this, step, readPermissions] {
        switch (step.kind) {
            case Step::Kind::Answer:
                // Never the token itself: it is a secret.
                answered("login", "approved for " + _account.name);
                // Has to come first: it fills the `_token` and `_profile` dereferenced below. Its
                // own signals therefore go out before `loginSucceeded`.
                signIn(readPermissions);
                loginSucceeded().dispatch(*_token, *_profile);
                break;
            case Step::Kind::Cancel:
                answered("login", "cancelled by the player");
                loginCancelled().dispatch();
                break;
            case Step::Kind::Fail:
                answered("login", "failed: " + step.message);
                loginFailed().dispatch(
                    NativeResult::failed(step.code.empty() ? "SandboxError" : step.code, step.message));
                break;
        }
    });
}

// Takes no scripted step. The session is looked at on delivery, so a second logout queued behind
// the first finds nothing and sends no signals.
void SandboxSocialNetwork::logOut() {
    later(0, [this] {
        if (!_token && !_profile)
            return;
        std::optional<SocialProfile> before = _profile;
        _token.reset();
        _profile.reset();
        forgetSession();
        answered("logout", "signed out");
        tokenChanged().dispatch(_token);
        profileChanged().dispatch(before, _profile);
    });
}

void SandboxSocialNetwork::requestPublishPermissions(const std::vector<std::string>& permissions,
                                                     PermissionCallback done) {
    Step step = nextStep("publish");
    later(step.delayMs, [this, step, permissions, done] {
        NativeResult result;
        // Checked on delivery: a token that runs out during the delay fails the request whatever
        // the script says, and the scripted step is used up all the same.
        if (!_token || !_token->validAt(now())) {
            result = NativeResult::failed("OAuthException", "no valid session");
        } else if (step.kind == Step::Kind::Answer) {
            for (const auto& p : permissions) {
                // Asking again for a permission already held leaves a single entry.
                if (!_token->hasPermission(p))
                    _token->permissions.push_back(p);
            }
            keepSession();
            tokenChanged().dispatch(_token);
        } else if (step.kind == Step::Kind::Cancel) {
            // The granted list stays as it was; the names asked for show up as "declined" under
            // `me/permissions`.
            _token->declinedPermissions.insert(_token->declinedPermissions.end(), permissions.begin(),
                                               permissions.end());
            result = NativeResult::cancelled();
        } else {
            result = NativeResult::failed(step.code, step.message);
        }
        answered("publish", outcomeOf(result));
        if (done)
            done(result);
    });
}

std::string SandboxSocialNetwork::outcomeOf(const NativeResult& result) {
    switch (result.status) {
        case NativeResult::Status::Success:
            return "answered";
        case NativeResult::Status::Cancelled:
            return "cancelled by the player";
        case NativeResult::Status::Failed:
            break;
    }
    return "failed: " + result.message;
}

bool SandboxSocialNetwork::isFriend(const std::string& id) const {
    return std::any_of(_account.friends.begin(), _account.friends.end(),
                       [&id](const Friend& f) { return f.id == id; });
}

// A friend is in exactly one of the two lists, `me/friends` (playing) or `me/invitable_friends`
// (not playing). When nobody matches, `data` is still there as an empty array.
Value SandboxSocialNetwork::friendsWhere(bool playing) const {
    Value data = Value::array();
    for (const auto& f : _account.friends) {
        if (f.playsTheGame == playing)
            data.push_back({{"id", f.id}, {"name", f.name}});
    }
    return {{"data", data}};
}

// `_token` must be set, as `graphRequest` makes sure, because `me/permissions` dereferences it.
// Paths are compared whole: `me/friends?limit=5` matches nothing and is reported as an unknown
// path.
std::optional<Value> SandboxSocialNetwork::graphAnswer(const std::string& path) const {
    if (path == "me")
        return Value{{"id", _account.userId}, {"name", _account.name}, {"email", _account.email}};
    if (path == "me/friends")
        return friendsWhere(true);
    if (path == "me/invitable_friends")
        return friendsWhere(false);
    if (path == "me/permissions") {
        Value data = Value::array();
        for (const auto& p : _token->permissions)
            data.push_back({{"permission", p}, {"status", "granted"}});
        for (const auto& p : _token->declinedPermissions) {
            data.push_back({{"permission", p}, {"status", "declined"}});
        }
        return Value{{"data", data}};
    }
    return std::nullopt;
}

void SandboxSocialNetwork::graphRequest(const std::string& path, const Value& parameters,
                                        GraphCallback done) {
    (void)parameters;
    Step step = nextStep("graph");
    later(step.delayMs, [this, step, path, done] {
        Value reply;
        NativeResult result;
        if (!_token || !_token->validAt(now())) {
            result = NativeResult::failed("OAuthException", "no valid session");
        } else if (step.kind != Step::Kind::Answer) {
            result = NativeResult::failed(step.code, step.message);
        } else if (auto answer = graphAnswer(path)) {
            reply = *answer;
        } else {
            result = NativeResult::failed("GraphMethodException", "unknown path " + path);
        }
        answered("graph", path + " " + outcomeOf(result));
        if (done)
            done(result, reply);
    });
}

void SandboxSocialNetwork::showGameRequest(const GameRequest& request, GameRequestCallback done) {
    Step step = nextStep("gameRequest");
    later(step.delayMs, [this, step, request, done] {
        GameRequestSent sent;
        NativeResult result;
        // Also true for an empty list, which is why `recipients.empty()` is tested separately
        // below.
        bool allFriends = std::all_of(request.recipients.begin(), request.recipients.end(),
                                      [this](const std::string& id) { return isFriend(id); });
        // The session is judged first, then the recipients, then the script: a scripted cancel for
        // someone who is no friend is reported as InvalidRecipients.
        if (!_token || !_token->validAt(now())) {
            result = NativeResult::failed("OAuthException", "no valid session");
        } else if (request.recipients.empty() || !allFriends) {
            result = NativeResult::failed("InvalidRecipients", "every recipient must be a friend");
        } else if (step.kind == Step::Kind::Cancel) {
            result = NativeResult::cancelled();
        } else if (step.kind == Step::Kind::Fail) {
            result = NativeResult::failed(step.code, step.message);
        } else {
            // Numbered from the requests already kept, so the first is SBXREQ1. Failed and
            // cancelled requests are not kept and use up no number.
            sent.requestId = "SBXREQ" + std::to_string(_sent.size() + 1);
            sent.recipients = request.recipients;
            _sent.push_back({request, sent.requestId});
        }
        answered("gameRequest", result.ok() ? "\"" + request.title + "\" sent to " +
                                                  std::to_string(request.recipients.size()) + " friends"
                                            : outcomeOf(result));
        if (done)
            done(result, sent);
    });
}

}  // namespace platform
