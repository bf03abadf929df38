#pragma once

#include <cstdint>
#include <string>

#include "single/board/objects/AbstractTaskItemBoss.h"

namespace dromly {

// The boss: a yeti filling two by two cells, with a health bar under it. It
// shrugs off the matches of its immunity colour (its shield shows the
// colour), every few moves throws something from its bag onto a plain cube,
// and grows angrier in four states as it takes damage. Beaten, it leaves a
// toy of itself, which flies to the boss goal.
class TaskItemBoss : public AbstractTaskItemBoss {
public:
    static inline const std::string BUNDLE = "game_objects1";
    static inline const std::string CLIP = "dy_boss_all";
    static inline const std::string TOY = "dy_boss_toy";
    static inline const std::string HEALTH_BAR = "dy_progress_bar";
    static inline const std::string ICE = "dy_boss_ice_breaking";
    static inline const std::string PERCENT_TEXT = "txtPercent";
    static inline const std::string BAG = "bag";
    static inline const std::string SHIELD = "shield";
    static inline const std::string IDLE_SEQUENCE = "idle";
    static inline const std::string HIT_SEQUENCE = "hit";
    static inline const std::string DAMAGE_SUFFIX = "damage";
    static inline const std::string DROP_SEQUENCE = "drop";
    static inline const std::string HIT_SOUND = "bossHit";
    static inline const std::string DEATH_SOUND = "bossDeath";
    static inline const std::string TOSS_SOUND = "bossToss";
    // The bag's frame that shows no colour.
    static constexpr int NO_COLOR_FRAME = 6;
    // Seconds: the hand-off of a beaten boss, the wait for the cubes a match
    // sucks in, and the death's steps.
    static constexpr double LAST_LIFE_DELAY = 0.6;
    static constexpr double MATCH_HIT_DELAY = 0.5;
    static constexpr double DEATH_TIME = 0.35;
    static constexpr double DEATH_TIME_AFTER_WAIT = 0.85;
    static constexpr double TOSS_SOUND_DELAY = 0.3;
    static constexpr double IDLE_MIN_TIME = 2;
    static constexpr double IDLE_MAX_TIME = 4;

    TaskItemBoss();

    std::string animationName() const override { return CLIP; }
    std::string animationAtlasName() const override { return BUNDLE; }
    std::string idleAnimationName() const override;
    void createChildren() override;
    void onAnimationComplete() override;
    void playDropAnimation() override;
    void setImmunityColor(int32_t color) override;

    // 1 to 4, rising with the damage.
    int32_t bossState() const;

    // What the pictures show, with or without a view.
    int healthBarFrame() const { return _healthBarFrame; }
    const std::string& percentText() const { return _percentText; }
    bool healthBarVisible() const;
    bool iceVisible() const;
    bool toyVisible() const;
    bool bagVisible() const { return _bagVisible; }
    int bagFrame() const { return _bagFrame; }
    bool shieldVisible() const { return _shieldVisible; }
    int shieldFrame() const { return _shieldFrame; }

    void dispose() override;

protected:
    void incMatchCount() override;
    void updateLives(int32_t restLives) override;

private:
    enum class Playing { Nothing, Hit, Drop };

    void startAction();
    void playHit(const std::string& sequence);
    void playDeath(double seconds);
    void showToy();
    void fadeHealthBar(double seconds);
    // The level this boss is on throws nothing at all.
    static bool levelHasThrowList();
    void showImmunity();
    void placeParts();

    // The sequence playing that the boss waits on.
    Playing _playing = Playing::Nothing;
    int _waitingHits = 0;
    int _healthBarFrame = 1;
    std::string _percentText = "100%";
    bool _bagVisible = true;
    int _bagFrame = NO_COLOR_FRAME;
    bool _shieldVisible = false;
    int _shieldFrame = NO_COLOR_FRAME;
    ClipPortPtr _toy;
    ClipPortPtr _healthBar;
    ClipPortPtr _ice;
};

}  // namespace dromly
