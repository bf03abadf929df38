#pragma once

#include <cstdint>
#include <memory>

#include "platform/signal/Lifetime.h"
#include "single/board/objects/AbstractGameObject.h"

namespace dromly {

class GameFieldView;

// Two kinds of help on the board. While a targeting booster is armed it
// brightens what the next tap would hit: every object of the hovered colour
// for an armed colour bomb and for the snow cannon, the hovered object for
// the hammer. On a settled board it marks the groups whose removal would
// fill their penguin's charge, and the groups of touching bombs that would
// go off together.
//
// The groups are refreshed at most six times after each settling, at least
// half a second apart; the marks stay while the board moves. The level-end
// bonus stops the group marks; the final iteration ends every highlight.
class HighlightManager {
public:
    static constexpr int MAX_SETTLED_UPDATES = 6;
    static constexpr double BUSY_TIME = 0.5;
    static constexpr float BRIGHTNESS = 0.2f;

    explicit HighlightManager(GameFieldView* gameFieldView);
    HighlightManager(const HighlightManager&) = delete;
    HighlightManager& operator=(const HighlightManager&) = delete;
    ~HighlightManager();

    // Every frame, also while falling is held.
    void processHighlightObjects();
    // The two searches of a group update.
    void processMatchFinder();
    void processBombCombinations();
    // The level-end bonus has begun: no group is marked any more.
    void stopHighlight();

    // Busy while above 0: setting it adds one, clearing it takes one away.
    bool isBusy() const { return _busy > 0; }
    void setIsBusy(bool busy) { _busy += busy ? 1 : -1; }
    int settledCount() const { return _settledCount; }

    // Whether the object carries the hover brightening.
    static bool isBrightened(const AbstractGameObject& object);

    void dispose();

private:
    void processHighlightForColorBomb();
    void processHighlightForHammer();
    void processHighlightForSnowCannon();
    // Follows the hovered colour while `armed`, remembering what it lit.
    static void followHoveredColor(bool armed, int32_t& remembered);
    static void activateHighlightForColorBomb(int32_t color);
    static void deactivateHighlightForColorBomb(int32_t color);
    static void brighten(AbstractGameObject& object);
    static void unbrighten(AbstractGameObject& object);
    void forgetHammerTarget();
    void updateHighlight();

    GameFieldView* _gameFieldView;
    std::weak_ptr<AbstractGameObject> _hammerTarget;
    int32_t _colorBombColor = 0;
    int32_t _snowCannonColor = 0;
    int _busy = 0;
    int _settledCount = 0;
    platform::Lifetime _lifetime;
};

}  // namespace dromly
