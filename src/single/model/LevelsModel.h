#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/value/Value.h"
#include "single/model/vos/ChestVO.h"
#include "single/model/vos/LevelVO.h"
#include "single/model/vos/LockVO.h"
#include "single/model/vos/MapAnimationVO2.h"

namespace dromly {

// The level catalogue, map animations, locks and chests, as the game data
// gives them. Answers star thresholds and modes, whether a level may be
// played and which level is the last one released, and takes moves off the
// levels once for players who have paid.
class LevelsModel {
public:
    // From the start-up reply's split modifier "percent-cap".
    static inline double movesSplitPercent = 0;
    static inline int32_t movesSplitMax = 0;

    using Levels = std::vector<std::shared_ptr<LevelVO>>;
    using Animations = std::map<std::string, MapAnimationVO2>;

    LevelsModel() = default;
    LevelsModel(const LevelsModel&) = delete;
    LevelsModel& operator=(const LevelsModel&) = delete;

    // Each load replaces its list. Rows that cannot be read are skipped with
    // one logged line each; a missing table gives an empty list.
    void loadLevels(const platform::Value& levels);
    // The catalogue as `loadLevels` reads it, for a caller that feeds many
    // models from one table (the level runner's runs); `setLevels` gives the
    // model its own copy of each level.
    static Levels readLevels(const platform::Value& levels);
    void setLevels(const Levels& levels);
    void loadLocks(const platform::Value& locks);
    void loadChests(const platform::Value& chests);
    void loadAnimations(const platform::Value& animations);

    // Indexed by level number; index 0 and numbers without a level are empty,
    // so the highest level number is the length minus one.
    const Levels& levels() const { return _levels; }
    const std::vector<LockVO>& locks() const { return _locks; }
    const std::vector<ChestVO>& chests() const { return _chests; }
    const Animations& animations() const { return _animations; }

    // None for a number the catalogue does not hold.
    std::shared_ptr<const LevelVO> getLevel(int32_t level) const;
    // The score of star 1, 2 or 3; 0 for a star or a level the catalogue does
    // not hold. During an end-game loop set the level's score is scaled.
    int32_t getLevelThreshold(int32_t threshold, int32_t level) const;
    // Empty for a level without one.
    std::string getMode(int32_t level) const;
    // The texture of the mode icon.
    std::string getModeTexture(int32_t level) const;
    // A level is playable when the catalogue has it and no lock at or before
    // it asks for more lock value than the player holds.
    bool isAllowedLevel(int32_t level) const;
    // The first chest with that number; none when there is none.
    const ChestVO* getChest(int32_t chestNo) const;
    // Once per run: levels after `afterLevel` get their buyer moves, or lose
    // the split percentage of their moves up to the cap.
    void splitMoves(int32_t afterLevel = 0);
    // -1 for a level without one.
    int32_t getLevelMapSlice(int32_t level) const;
    int32_t currentLevelColorCount() const;
    bool isCurrentLevelRigged() const;
    // LEVELS_BATCHING's maxLevel when set, else the highest level number; a
    // batch naming levels the rows do not hold yet ends at the last one held.
    int32_t maxBatchedLevel() const;
    // The text the map shows beyond the last released level.
    std::string batchedLevelsReleaseDate() const;

private:
    static const platform::Value& levelsBatching();
    std::shared_ptr<const LevelVO> currentLevelVO() const;

    Levels _levels;
    std::vector<LockVO> _locks;
    std::vector<ChestVO> _chests;
    Animations _animations;
    bool _movesSplitDone = false;
};

}  // namespace dromly
