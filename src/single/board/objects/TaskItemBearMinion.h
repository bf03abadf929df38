#pragma once

#include <cstdint>
#include <string>

#include "single/board/objects/AbstractTaskItemBoss.h"

namespace dromly {

// The boss's little helper: a bear cub in a hard hat that falls like a cube.
// At the end of every move in which no match hit it, it walks into a
// neighbouring cube or bomb (which is gone without scoring) and leaves a
// traffic cone in the cell it left. Matches of any colour next to it and
// blasts take its lives, at most one a move; a match hit also keeps it where
// it is until the next move's end.
class TaskItemBearMinion : public AbstractTaskItemBoss {
public:
    static inline const std::string BUNDLE = "game_objects1";
    static inline const std::string CLIP = "dy_bear_minion";
    static inline const std::string IDLE_SEQUENCE = "idle";
    static inline const std::string HIT_SEQUENCE = "hit";
    static inline const std::string DIE_SEQUENCE = "die";
    static inline const std::string JUMP_SEQUENCE = "jump";
    static inline const std::string REST_LABEL = "idle";
    static inline const std::string HIT_SOUND = "minionBearHit";
    static inline const std::string DEATH_SOUND = "minionBearDeath";
    static inline const std::string CONE_SOUND = "minionBearPilon";
    // The lives of a minion when its level names none.
    static constexpr int32_t DEFAULT_LIVES = 3;
    static constexpr double IDLE_MIN_TIME = 5;
    static constexpr double IDLE_MAX_TIME = 7;
    // Seconds its picture takes from the cell it left to the one it walked into.
    static constexpr double WALK_TIME = 1;
    // Its count sits on its vest, this far below the middle of the cell.
    static constexpr float LIVES_TEXT_DROP = 8;

    TaskItemBearMinion();

    std::string animationName() const override { return CLIP; }
    std::string idleAnimationName() const override { return IDLE_SEQUENCE; }
    std::string animationAtlasName() const override { return BUNDLE; }
    void createChildren() override;
    void onAnimationComplete() override;
    void onBeforeExplode() override;
    void onExplode() override;

    // It walks itself, at random, onto cubes and bombs but never into an
    // empty cell, and leaves a cone behind.
    bool canSpread() const override { return _canMove; }
    bool isRandomSpread() const override { return true; }
    bool isSpreadGenerator() const override { return false; }
    bool canSpreadOnBombs() const override { return true; }
    bool canSpreadOnEmptyBlocks() const override { return false; }
    bool spreadItself() const override { return true; }
    int32_t createdSpreadObjectType() const override;

protected:
    void incMatchCount() override;
    void doPrepareTurn() override;
    void doFinishTurn() override;
    void doUpdateBeforeStart() override;

private:
    static int32_t levelLives();
    void walk();
    // The picture starts where the minion stood and moves to its new cell.
    void slideFrom(double x, double y);
    // A sequence of its own runs: the idle timer waits meanwhile.
    void startOwnSequence(const std::string& sequence);

    bool _canMove = true;
    bool _isHit = false;
    bool _isHitAnimation = false;
    bool _isJumpAnimation = false;
    // The sequence it plays of its own has ended.
    bool _animationFinished = true;
};

}  // namespace dromly
