#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/value/Value.h"
#include "single/board/objects/AbstractGameObject.h"

namespace dromly {

// The one place where board objects are made: a type id becomes the class
// that plays it, prepared where the class alone does not say everything (the
// jewel of a marked cube), initialised and added to the layer asked for. It
// also draws the members of the colour families and names the goal icons.
// It keeps no state: the table of classes is fixed.
class GameObjectFactory {
public:
    using Maker = std::function<GameObjectPtr()>;

    // The jewel a marked cube carries: this clip and the cube's colour id.
    static inline const std::string JEWEL_CLIP_PREFIX = "dy_jewel";
    static inline const std::string JEWEL_REST_LABEL = "state1";

    // None for 0 and for every id without a class (7, 121 to 125, 205, 520 and
    // the kinds this build does not have).
    static GameObjectPtr createObject(AbstractGameObject::ObjectData record);
    // A creation record as the game data writes it: its `objectType` is a
    // number or a text of one; it is read as a whole number and stored back as
    // that number. A text that is no number makes nothing.
    static GameObjectPtr createObject(platform::Value& record,
                                      platform::DisplayObjectContainerPtr layer = nullptr);
    static bool buildsType(int32_t type);

    // A family member whose colour is one of the level's (-1: the current
    // level), drawn uniformly; 0 when the level has no colours. The level's
    // colour list is sorted ascending on the way, for good.
    static int32_t getRandomObjectInGroup(const std::vector<int32_t>& family, int32_t level = -1);
    // The family's members of the current level's colours, in colour order.
    static std::vector<int32_t> levelFamilyMembers(const std::vector<int32_t>& family);
    // What a family's random member becomes: one of the level's members
    // drawn uniformly; the family's first (red) member, logged once per
    // board, when the level has no colours.
    static int32_t drawFamilyMember(const std::vector<int32_t>& family);
    // The family's member of each colour, in the colours' order; a colour the
    // family has no member for gives none.
    static std::vector<int32_t> filterByColors(const std::vector<int32_t>& family,
                                               const std::vector<int32_t>& colors);
    // An element drawn uniformly; 0 from an empty list.
    static int32_t getRandomObjectFromArray(const std::vector<int32_t>& list);

    // The goal icon of a type: "icons/icon" and the id, at least three digits.
    static std::string getIconAssetNameById(int32_t type);
    // A picture named after a type: the prefix and the id, at least three digits.
    static std::string assetNameById(const std::string& prefix, int32_t type);

    // The table is fixed in the game. Tests add small classes of their own for
    // kinds this build has no class for yet, and take them out again.
    static void registerType(int32_t type, Maker maker);
    static void unregisterType(int32_t type);
    // Takes a kind out of the table as if this build had no class for it,
    // until `unregisterType` puts its own class back.
    static void withdrawType(int32_t type);

private:
    struct Recipe {
        Maker make;
        // Carries the jewel mark of its colour, which is then its whole picture.
        bool jewel = false;
        // Holds a jewel cube it draws itself, which hides the plain cube.
        bool jewelHeld = false;
        // Drawn facing the other way; it reports the type of the kind it mirrors.
        bool mirrored = false;
    };
    using Table = std::unordered_map<int32_t, Recipe>;

    static Table& table();
    static Table defaultTable();
    static void attachJewel(AbstractGameObject& object);
};

}  // namespace dromly
