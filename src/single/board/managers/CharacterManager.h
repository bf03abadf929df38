#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Point.h"
#include "platform/signal/Lifetime.h"
#include "single/board/managers/ObjectColorCounter.h"
#include "single/board/objects/AbstractCharacter.h"
#include "single/board/runtime/ClipPort.h"

namespace dromly {

class GameFieldView;

// The five penguins below the board and their charge counters, for one
// level. It also answers the level's cube colours to the rest of the board:
// the refill, the random cubes and the registry read them here.
//
// Every cube of a colour that leaves the board as a member of the tapped
// group charges its colour's counter (the removal drives this, one pass at a
// time); a full counter makes the colour's bomb in the tapped cell and the
// penguin throws it there. The manager lays out the podium, the penguins met
// so far and the locked places of the others, and feeds each penguin the
// count it shows.
class CharacterManager {
public:
    // The game view shrinks the podium on short stages before it is laid out.
    static inline double CHARACTER_SCALE_FACTOR = 1;
    static inline double BOARD_HOLDER_OFFSET_Y = 0;

    static inline const std::string BUNDLE = "game_characters";
    static inline const std::string PODIUM = "dy_podium";
    static inline const std::string PLAQUE_SUFFIX = "_plaque";
    static inline const std::string UNLOCK_TOOLTIP = "tooltip_unlockHelper";

    // A place on the podium, left to right.
    struct Slot {
        int32_t characterType;
        int32_t color;
        // Pixels from the podium's left edge (plus its margin).
        int32_t offset;
        // The first level the penguin stands there.
        int32_t firstLevel;
    };
    static const std::array<Slot, 5>& slots();

    // The throw: it starts this long after the bomb is made and flies this long.
    static constexpr double THROW_DELAY = 0.5;
    static constexpr double THROW_FLIGHT_TIME = 0.6;
    // The count a check shows lands this long after the check, and the last
    // of a pass half a second after the first.
    static constexpr double DISPLAY_DELAY = 1.8;
    static constexpr double DISPLAY_SPREAD = 0.5;

    // Stands for the busy flag of the stable board test: nothing sets it
    // during play, so it never holds the board.
    static bool isBusy() { return _busy > 0; }
    // True stores 1 and false -1: a flag, not a count.
    static void setIsBusy(bool busy) { _busy = busy ? 1 : -1; }

    explicit CharacterManager(GameFieldView* gameFieldView);
    CharacterManager(const CharacterManager&) = delete;
    CharacterManager& operator=(const CharacterManager&) = delete;
    ~CharacterManager();

    // Takes the colours of the level being played and makes the counters.
    // Called once, right after the manager is made.
    void init();
    // Lays out the podium, the penguins the player has met and the locked
    // places of the others, on the registry's characters layer.
    void createCharacters();

    // The level's cube colours, in the level's order.
    const std::vector<int32_t>& levelActiveColors() const { return _levelColors; }
    bool isActiveLevelColor(int32_t color) const;
    // The penguin of that colour on the podium; none for a locked one.
    CharacterPtr getCharacterByColor(int32_t color) const;
    // The penguin of that colour stands on the podium and is visible (without
    // a view every penguin on the podium counts as visible).
    bool isCharacterByColorVisible(int32_t color) const;

    // --- One removal pass -------------------------------------------------------
    // The pass hands over n objects: n checks follow.
    void setCheckObjectColorCounter(int32_t objects);
    void rememberCounters();
    // Adds one charge to the counter of the object's colour.
    void updateObjectColorCounter(const AbstractGameObject& object);
    // After a charge: a full counter makes its bomb in the tapped cell when
    // the cell is free, and the count to show is scheduled. Without a cell
    // nothing happens.
    void checkObjectColorCounters(const std::optional<platform::Point>& tappedCell, int32_t color);
    // The oldest bomb the penguin keeps flies into its cell.
    void throwBomb(const CharacterPtr& character);

    // `remaining` cut toward zero, or -1 for a colour without a counter.
    int32_t getObjectRemainingColorCounter(int32_t color) const;
    // The counter's size, or -1.
    int32_t getObjectMaxCounter(int32_t color) const;
    // Every counter up to its next whole charge.
    void roundCounters();
    void updateCharacters();
    void updateCharacterCounter(const CharacterPtr& character, int32_t count);

    const ObjectColorCounter* counter(int32_t color) const;
    ObjectColorCounter* counter(int32_t color);
    const std::vector<CharacterPtr>& characters() const { return _characters; }
    ClipPort* podium() const { return _podium.get(); }
    // In podium order.
    const std::vector<ClipPortPtr>& placeholders() const { return _placeholders; }
    int32_t checkCount() const { return _checkCount; }
    int32_t checkTotal() const { return _checkTotal; }

    void dispose();

private:
    // Tests stand penguins of their choosing on the podium.
    friend class CharacterManagerTestAccess;

    bool makesBomb(const ObjectColorCounter& counter) const;
    void makeBomb(ObjectColorCounter& counter, const platform::Point& cell, int32_t color,
                  const CharacterPtr& character);
    int32_t countToShow(const ObjectColorCounter& counter) const;
    void scheduleCount(const CharacterPtr& character, int32_t count);
    void flyBomb(const CharacterPtr& character, const GameObjectPtr& bomb);
    static void landBomb(const GameObjectPtr& bomb, const platform::DisplayObjectContainerPtr& objectsLayer);
    // The tooltip text of a penguin showing `count`.
    static std::string toolTipText(int32_t color, int32_t count);
    static platform::Point standingPlace(int32_t slotX, double podiumY, double width, double height);
    void placeCharacter(const Slot& slot, int32_t slotX, double podiumY);
    void placePlaceholder(const Slot& slot, const ClipPortPtr& placeholder, int32_t slotX, double podiumY,
                          bool locked);
    void clearToolTip(platform::DisplayObject* target) const;

    static inline int _busy = 0;

    GameFieldView* _gameFieldView;
    std::vector<int32_t> _levelColors;
    std::map<int32_t, ObjectColorCounter> _counters;
    ClipPortPtr _podium;
    std::vector<ClipPortPtr> _placeholders;
    std::vector<CharacterPtr> _characters;
    int32_t _checkCount = 0;
    int32_t _checkTotal = 0;
    // Pending throws lapse with the manager.
    platform::Lifetime _lifetime;
    bool _disposed = false;
};

}  // namespace dromly
