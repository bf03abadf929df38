#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ui/TouchSheet.h"
#include "platform/anim/GAFClip.h"
#include "platform/display/Image.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Tween.h"
#include "platform/value/Value.h"
#include "single/view/components/map/BearsWorking.h"
#include "single/view/components/map/BossEscapingView.h"
#include "single/view/components/map/BuildingHouse.h"
#include "single/view/components/map/MapAnimation2.h"
#include "single/view/components/map/MapLevel3.h"
#include "single/view/components/map/MapRows.h"

namespace dromly {

class MapEvent;
class OpenPanelEvent;
class ScreenEvent;

// The content of the map screen's scrolling sheet: the levels climb from the
// bottom, one house per level, on a ground of picture strips, with a
// barricade above the open row, builders' rigs over the houses still to be
// played, friends' pictures over the houses and a sign when more levels are
// to come. The levels come in zones of 200, one zone built at a time;
// dragging past the top or bottom of the map switches zone behind the
// loading cover. After a first win the map rebuilds the house: the rig
// collapses, the house is repaired and drawn finished (a boss runs off
// instead).
//
// Map units: x from the ground's left edge, y down from the ground's top.
class Map3 : public platform::Sprite {
public:
    static constexpr int32_t LEVELS_PER_SCREEN = 200;
    static constexpr int32_t MAP_TILE_HEIGHT = MapRows::ROW_HEIGHT;
    // The animation bundle of the rigs, the barricade and the house building.
    static inline const std::string MAP_BUNDLE = "game_map1";
    static inline const std::string REPAIR_SOUND = "repairHouse";

    // The game data's MAPDATA tables of the same names, set by the loading
    // chain: the finished-house picture of each level range ({min, max, PL};
    // entry 0 is never read) and the boss picture of each range ({level,
    // type}, each range reaching up to its own level).
    static inline platform::Value LEVELPH2ZONEMAP;
    static inline platform::Value BOSSPLACEHOLDERS;
    // Map creatures are built and played.
    static inline bool ENABLE_ANIMATIONS = false;
    static inline bool ENABLE_LOCKS = false;
    static inline bool ENABLE_CHESTS = false;

    // While the first launch's run lasts the ground has this many rows.
    static constexpr int32_t FIRST_RUN_ROWS = 70;
    // Ground below the first row, so the sheet can bring a house of the
    // first rows up to the middle of a tall stage instead of its bottom edge:
    // the village's edge, from the row under the first one downwards.
    static constexpr int32_t FOOT_ROWS = 5;
    static constexpr std::array<int32_t, FOOT_ROWS> FOOT_SLICES{6, 4, 1, 5, 2};
    // Builders' rigs play at this rate whatever the bundle's.
    static constexpr double RIG_FRAME_RATE = 15;
    // How far above the open row's top the player may look.
    static constexpr float LOOK_ABOVE_OPEN_ROW = 668;
    static constexpr float BARRICADE_X = 200;
    static constexpr float BARRICADE_SCALE = 1.3f;
    // The sign stands in the zone's top row, which the last level leaves
    // empty, over the middle of the map where the road would go on.
    static inline const platform::Point MORE_LEVELS_SIGN_AT{425, 0};
    static inline const platform::Point COLLAPSE_OFFSET{30, -20};
    // Seconds of the delayed steps.
    static constexpr double CULLING_DELAY = 0.1;
    static constexpr double ZONE_SWITCH_DELAY = 1;
    static constexpr double COVER_SECONDS = 1.5;
    static constexpr double COLLAPSE_SECONDS = 1;
    static constexpr double VIEW_RELEASE_DELAY = 0.5;
    // Creatures this far beyond the stage's edges are stopped and hidden, as
    // are those this close below the barricade and above.
    static constexpr float CULLING_MARGIN = 150;
    static constexpr float BEHIND_BARRICADE = 300;

    // The construction clips, the worker rigs by column first.
    enum Rig : std::size_t { RIG1, RIG2, RIG3, RIG4, RIG5, RIG_BOSS, RIG_BOSS2, RIG_COLLAPSE, RIGS_NO };
    struct RigPlace {
        const char* clip;
        float x;
        // Above the barricade's y.
        float rise;
    };
    static constexpr std::array<RigPlace, RIGS_NO> RIG_PLACES = {{{"dy_rig1", 190, 25},
                                                                  {"dy_rig3", 315, 30},
                                                                  {"dy_rig3", 430, 30},
                                                                  {"dy_rig3", 545, 30},
                                                                  {"dy_rig5", 530, 30},
                                                                  {"dy_rig_boss", 500, 30},
                                                                  {"dy_rig_boss2", 500, 30},
                                                                  {"dy_rig_collapse", 0, 0}}};

    // "levelPlaceholderBoss2" for a summer range, else "levelPlaceholderBoss".
    static std::string getBossPlaceHolderNameByLevel(int32_t levelNo);
    // Counted from 1.
    static int32_t getZoneNoByLevelNo(int32_t levelNo);
    // Counted from 0.
    static int32_t zoneIndexOf(int32_t levelNo);
    // The finished-house picture of the level's range; 0 outside every range.
    static int32_t getPlaceHolderIndexByLevel(int32_t levelNo);
    // The level of the last level start request.
    static int32_t currentLevelNo() { return _currentLevelNo; }

    // Builds nothing: the first update builds the zone.
    Map3();

    // Brings the zone, the player's marker, the open row, the rigs, the
    // barricade and the sheet's limits up to date. `showZone` rebuilds the
    // zone of the current index; `forceShowCurrentLevel` shows the player's
    // current level rather than the next one to win.
    void updateMap(bool showZone = false, bool forceShowCurrentLevel = false);
    // The sheet reached its top (+1) or bottom (-1) edge.
    void onContentBoundsAdjusted(ScreenEvent& event);
    // Culling 100 ms from now; a newer call replaces a waiting one.
    void updateMapAnimations();
    void cullingOfMapAnimations();
    void closeAllLevelTooltips();
    // The middle of the current house's picture; (0, 0) without one.
    platform::Point currentLevelPos() const;
    // The player's marker walks to the level's house and the sheet follows
    // it; nothing else of the map changes.
    void moveMarkerTo(int32_t levelNo);
    // The ground's: the sheet scrolls over the ground alone.
    platform::Rectangle getBounds(const platform::DisplayObject* targetSpace) const override;
    // The built zone holds the last released level.
    bool isMaxZone() const;

    const TouchSheetPtr& mapSheet() const { return _mapSheet; }
    void setMapSheet(TouchSheetPtr sheet);

    int32_t levelsLimitIndex() const { return _levelsLimitIndex; }
    int32_t lowLimit() const { return _lowLimit; }
    int32_t highLimit() const { return _highLimit; }
    const std::map<int32_t, MapLevel3Ptr>& mapLevels() const { return _mapLevels; }
    // None for a level outside the built zone.
    MapLevel3Ptr getMapLevel(int32_t levelNo) const;
    // Row of each level of the zone, from the bottom; -1 outside it.
    int32_t rowOf(int32_t levelNo) const { return _rows ? _rows->rowOf(levelNo) : -1; }
    int32_t rowsNo() const { return _rows ? _rows->rowsNo() : 0; }
    const std::vector<platform::ImagePtr>& ground() const { return _ground; }
    // The ground below the first row.
    const std::vector<platform::ImagePtr>& foot() const { return _foot; }
    const platform::SpritePtr& levelsLayer() const { return _levels; }
    // Above the houses and creatures: the houses' friends' pictures.
    const platform::SpritePtr& friendsLayer() const { return _friendsLayer; }
    // What the map's tutorial bubbles are measured from: the foot of the
    // ground rows, which stays under house 1 however many rows stand above.
    const platform::SpritePtr& tutorialOrigin() const { return _tutorialOrigin; }
    const MapLevel3Ptr& currentLevel() const { return _currentLevel; }
    // The first house without stars, or the zone's last house.
    const MapLevel3Ptr& lastActiveLevel() const { return _lastActiveLevel; }
    // None when the bundle lacks the clip.
    const platform::GAFClipPtr& rig(Rig which) const { return _rigs[which]; }
    const BearsWorkingPtr& barricade() const { return _mapLevelLockImage; }
    const platform::SpritePtr& moreLevelsSign() const { return _moreLevelsSign; }
    const BuildingHousePtr& buildingHouseView() const { return _buildingHouseView; }
    const BossEscapingViewPtr& bossEscapeView() const { return _bossEscapeView; }
    const std::vector<MapAnimation2Ptr>& mapAnimations() const { return _mapAnimations; }
    bool contentBoundsAdjusting() const { return _contentBoundsAdjusting; }

    void dispose() override;

private:
    int32_t highestLevel() const;
    int32_t targetLevel(bool forceShowCurrentLevel) const;
    void computeLimits();
    void releaseZone();
    void createChildren();
    std::vector<std::shared_ptr<const LevelVO>> zoneLevels() const;
    void makeClips();
    void makeHouses(const std::vector<std::shared_ptr<const LevelVO>>& levels);
    void makeGround();
    // A ground strip of the slice picture `number`, its bottom edge at `bottom`.
    platform::ImagePtr makeSlice(int32_t number, int32_t bottom);
    // The marker leaves the current house and walks to `house`, now current.
    void carryMarkerTo(const MapLevel3Ptr& house);
    void makeCreatures(const std::vector<std::shared_ptr<const LevelVO>>& levels);
    void stackLayer();
    void makeMoreLevelsSign();
    void showTarget(int32_t target);
    void updateVisibility();
    void updateRigs();
    void placeRigs();
    void showArrowHints();
    void centreOnCurrentLevel();
    bool creatureHidden(const MapAnimation2& creature) const;
    void listen(bool add);

    void onLevel(OpenPanelEvent& event);
    void onBuildHousePrepare(MapEvent& event);
    void onPlayRigCollapse(MapEvent& event);
    void onBuildHouse(MapEvent& event);
    void onBuildHouseComplete(MapEvent& event);
    void onPauseMap(MapEvent& event);
    void onUpdateFlatten(MapEvent& event);
    void prepareBossEscape(MapLevel3& house);
    void prepareRepair(MapLevel3& house);
    void switchZone(int32_t direction);

    static inline int32_t _currentLevelNo = 0;

    TouchSheetPtr _mapSheet;
    int32_t _levelsLimitIndex = -1;
    int32_t _lowLimit = -1;
    int32_t _highLimit = -1;
    std::optional<MapRows> _rows;
    platform::SpritePtr _groundLayer;
    std::vector<platform::ImagePtr> _ground;
    std::vector<platform::ImagePtr> _foot;
    platform::SpritePtr _levels;
    platform::SpritePtr _friendsLayer;
    platform::SpritePtr _tutorialOrigin;
    std::map<int32_t, MapLevel3Ptr> _mapLevels;
    MapLevel3Ptr _currentLevel;
    MapLevel3Ptr _lastActiveLevel;
    platform::SpritePtr _moreLevelsSign;
    BearsWorkingPtr _mapLevelLockImage;
    std::array<platform::GAFClipPtr, RIGS_NO> _rigs;
    BuildingHousePtr _buildingHouseView;
    BossEscapingViewPtr _bossEscapeView;
    std::vector<MapAnimation2Ptr> _mapAnimations;
    std::shared_ptr<platform::Tween> _pendingCulling;
    bool _contentBoundsAdjusting = false;
};

using Map3Ptr = std::shared_ptr<Map3>;

}  // namespace dromly
