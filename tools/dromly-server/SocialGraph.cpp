/*
 * Reads the accounts once into a list and answers each question by scanning it. Friendships are
 * stored as each account states them, on one side; `friendsOf` joins both directions when asked,
 * and `areFriends` relies on it, so the two cannot disagree.
 */
#include "SocialGraph.h"

#include <algorithm>

namespace dromly::server {

namespace {

std::string textOf(const platform::Value& value) {
    return value.is_string() ? value.get<std::string>() : std::string();
}

}  // namespace

// Bad input is skipped, not reported: anything but an array gives an empty graph, and an entry
// without a non-empty text id is left out.
SocialGraph::SocialGraph(const platform::Value& accounts) {
    if (!accounts.is_array())
        return;
    for (const platform::Value& entry : accounts) {
        if (!entry.is_object() || textOf(entry.value("id", platform::Value())).empty())
            continue;
        Account account{textOf(entry["id"]),
                        textOf(entry.value("name", platform::Value())),
                        {},
                        textOf(entry.value("picture", platform::Value()))};
        // An account naming itself is dropped here; a friend named twice is kept and removed later
        // by `friendsOf`.
        for (const platform::Value& id : entry.value("friends", platform::Value::array()))
            if (!textOf(id).empty() && textOf(id) != account.id)
                account.friends.push_back(textOf(id));
        _accounts.push_back(std::move(account));
    }
}

const SocialGraph::Account* SocialGraph::find(const std::string& id) const {
    // When two entries share an id, the first one wins.
    auto found =
        std::find_if(_accounts.begin(), _accounts.end(), [&](const Account& a) { return a.id == id; });
    return found == _accounts.end() ? nullptr : &*found;
}

bool SocialGraph::knows(const std::string& id) const {
    return find(id) != nullptr;
}

std::string SocialGraph::nameOf(const std::string& id) const {
    const Account* account = find(id);
    return account ? account->name : std::string();
}

std::string SocialGraph::pictureOf(const std::string& id) const {
    const Account* account = find(id);
    return account ? account->picture : std::string();
}

// Own friends come first, then the accounts that name this id. If p1 lists p2 and p3 lists p1, p1
// gets p2, p3 and p2 gets p1. An id without an account still gets those who name it.
std::vector<std::string> SocialGraph::friendsOf(const std::string& id) const {
    std::vector<std::string> friends;
    auto add = [&friends](const std::string& other) {
        if (std::find(friends.begin(), friends.end(), other) == friends.end())
            friends.push_back(other);
    };
    if (const Account* account = find(id))
        std::for_each(account->friends.begin(), account->friends.end(), add);
    for (const Account& other : _accounts)
        if (std::find(other.friends.begin(), other.friends.end(), id) != other.friends.end())
            add(other.id);
    return friends;
}

bool SocialGraph::areFriends(const std::string& a, const std::string& b) const {
    const std::vector<std::string> friends = friendsOf(a);
    return std::find(friends.begin(), friends.end(), b) != friends.end();
}

}  // namespace dromly::server
