#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/display/Point.h"
#include "single/board/objects/AbstractGameObject.h"

namespace dromly {

// One of the five penguins on the podium below the board. It shows how many
// cubes of its colour it still needs before its bomb (its charge display,
// fed by the character manager through the shown count `timeToLive`), keeps
// the bombs made for it until it throws them, and plays its moods:
// breathing, now and then a cycle of waits, the throw, a cheer when its
// bomb goes off, or sleep when its colour is not in the level. It is made by
// the object factory like a board object but never stands in a cell.
class AbstractCharacter : public AbstractGameObject {
public:
    static inline const std::string BUNDLE = "game_characters";
    static inline const std::string DISPLAY_PREFIX = "dy_soul_progress_";
    static inline const std::string DISPLAY_LABEL = "label";
    static inline const std::string THROW_SOUND_PREFIX = "bombThrow_";
    static inline const std::string BREATH = "breath";
    static inline const std::string SLEEPING = "sleeping";
    static inline const std::string WAIT = "wait";
    static inline const std::string WAIT_END = "wait_end";
    static inline const std::string TAKES = "takes";
    static inline const std::string HAPPY = "happy";
    // The two loops play slower than the other moods.
    static constexpr double LOOP_FRAME_RATE = 14;
    // Seconds between wait cycles, drawn evenly.
    static constexpr double WAIT_MIN_SECONDS = 15;
    static constexpr double WAIT_MAX_SECONDS = 45;
    // The frame of the charge display when one cube is missing, and so its
    // number of frames from empty to full.
    static constexpr double DISPLAY_FULL_FRAME = 20.7;
    static constexpr int32_t START_COUNT = 10;

    std::string assetName() const override { return {}; }
    std::string animationName() const override { return _identity.animationName; }
    std::string animationAtlasName() const override { return BUNDLE; }

    void createChildren() override;
    // Shows the shown count on the charge display.
    void update() override;
    void dispose() override;

    void addBombToPool(GameObjectPtr bomb);
    // The oldest bomb not yet thrown, taken out of the queue; none when empty.
    GameObjectPtr getBombFromPool();
    std::size_t bombsInPool() const { return _bombs.size(); }

    void playDropBombAnimation();
    void playHappyAnimation();
    void playSleepAnimationLoop();

    // Where souls of its colour fly to: the middle of its charge display, in
    // board pixels.
    virtual platform::Point positionForSoul() const;

    bool isActive() const { return _isActive; }
    void setIsActive(bool active) { _isActive = active; }
    bool isThrowing() const { return _throwing; }
    bool waitsSuppressed() const { return _waitsSuppressed; }
    int32_t waitCount() const { return _waitCount; }
    bool waitTimerArmed() const { return _waitTimerArmed; }
    ClipPort* chargeDisplay() const { return _chargeDisplay.get(); }

    // The size the podium lays the figure out by.
    int32_t characterFixedWidth() const { return _identity.width; }
    int32_t characterFixedHeight() const { return _identity.height; }
    int32_t maxWaitAnimCount() const { return _identity.maxWaitAnimCount; }

protected:
    // What tells the five penguins apart.
    struct Identity {
        int32_t objectType = 0;
        int32_t objectColor = 0;
        std::string animationName;
        int32_t width = 0;
        int32_t height = 0;
        // Added to the middle of the charge display, for the figures whose
        // display sits a little off.
        platform::Point soulOffset;
        int32_t maxWaitAnimCount = 3;
    };
    explicit AbstractCharacter(Identity identity);

private:
    void createChargeDisplay();
    void breathe();
    void armWaitTimer();
    void onWaitDue();
    void playWait();
    void onWaitEnd();
    void onWaitCycleEnd();
    // The end of a throw or a cheer: back to breathing, waits allowed again.
    void backToIdle();

    Identity _identity;
    ClipPortPtr _chargeDisplay;
    std::deque<GameObjectPtr> _bombs;
    bool _waitTimerArmed = false;
    bool _isActive = false;
    bool _throwing = false;
    bool _waitsSuppressed = false;
    int32_t _waitCount = 0;
};

using CharacterPtr = std::shared_ptr<AbstractCharacter>;

}  // namespace dromly
