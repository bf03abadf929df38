/*
 * Checks the id table at compile time and turns it into lists of ids and names. The list builders
 * read only the constexpr TABLE and return fresh vectors, so GameConsts can call them while its
 * own static lists are being initialised.
 */
#include "single/board/types/GameObjectId.h"

namespace dromly {

namespace {

// Comparing neighbours is enough: strict ascent from each row to the next rules out duplicates
// anywhere in the table.
constexpr bool idsAscendAndAreUnique() {
    for (std::size_t i = 1; i < GameObjectId::TABLE.size(); ++i) {
        if (GameObjectId::TABLE[i - 1].id >= GameObjectId::TABLE[i].id)
            return false;
    }
    return true;
}

// Lookups search the table by id, so it must stay in ascending id order.
static_assert(idsAscendAndAreUnique());
// Adding or dropping a row stops the build until this count is changed with it.
static_assert(GameObjectId::TABLE.size() == 118);

std::vector<std::string> sortedTexts(std::vector<std::string> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
}

}  // namespace

std::vector<int32_t> GameObjectId::familyMembers(Family family, bool withRandom) {
    std::vector<const Entry*> members;
    for (const Entry& entry : TABLE) {
        if (entry.family == family && entry.member > 0 && entry.member != RANDOM_MEMBER)
            members.push_back(&entry);
    }
    // Table order is not place order: Bomb comes out as 101, 102, 103, 100, 104, because id 100
    // has place 4. Lists indexed by colour minus one depend on this sort.
    std::stable_sort(members.begin(), members.end(),
                     [](const Entry* a, const Entry* b) { return a->member < b->member; });
    std::vector<int32_t> ids;
    for (const Entry* entry : members)
        ids.push_back(entry->id);
    if (withRandom) {
        // A family with no random member, such as Bomb, gains nothing here.
        if (int32_t random = memberOf(family, RANDOM_MEMBER); random != OBJECT_NONE)
            ids.push_back(random);
    }
    return ids;
}

std::vector<int32_t> GameObjectId::familyIds(Family family) {
    std::vector<int32_t> ids;
    for (const Entry& entry : TABLE) {
        if (entry.family == family)
            ids.push_back(entry.id);
    }
    return ids;
}

std::vector<std::string> GameObjectId::getGameObjectNames() {
    std::vector<std::string> names;
    for (const Entry& entry : TABLE)
        names.emplace_back(entry.name);
    return sortedTexts(std::move(names));
}

std::vector<int32_t> GameObjectId::getGameObjectIDs() {
    std::vector<int32_t> ids;
    for (const Entry& entry : TABLE)
        ids.push_back(entry.id);
    return ids;
}

// Text order is not numeric: the entry for 100 comes before the one for 11.
std::vector<std::string> GameObjectId::getGameObjectNamesAndIDs() {
    std::vector<std::string> entries;
    for (const Entry& entry : TABLE)
        entries.push_back(std::to_string(entry.id) + "." + std::string(entry.name));
    return sortedTexts(std::move(entries));
}

}  // namespace dromly
