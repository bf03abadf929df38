#pragma once

#include <string>
#include <vector>

#include "platform/value/Value.h"

namespace dromly::server {

// The social network's side of the players, as the live server asks the
// network for it with a player's token: each account's name and friends. On
// a developer's machine the network is the desktop sandbox, so the server
// reads the same accounts from its content ("socialAccounts": [{"id",
// "name", "friends": [ids], "picture"}]), where a picture is the name of
// one the server serves under "/assets/graphics/". A friendship is mutual: either side naming
// the other makes both friends.
class SocialGraph {
public:
    explicit SocialGraph(const platform::Value& accounts);

    bool knows(const std::string& id) const;
    // The account's name, or empty for an id the network does not know.
    std::string nameOf(const std::string& id) const;
    // The account's picture name, or empty.
    std::string pictureOf(const std::string& id) const;
    // In the order the accounts name them, each once.
    std::vector<std::string> friendsOf(const std::string& id) const;
    bool areFriends(const std::string& a, const std::string& b) const;

private:
    struct Account {
        std::string id;
        std::string name;
        std::vector<std::string> friends;
        std::string picture;
    };
    const Account* find(const std::string& id) const;

    std::vector<Account> _accounts;
};

}  // namespace dromly::server
