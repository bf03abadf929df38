#pragma once

#include <functional>

#include "Options.h"
#include "platform/value/Value.h"

namespace platform {
class Event;
}

namespace dromly {

// The level a run was asked to play (--level, --level-row, --boosters): on the first
// frame the start-up has fed the models, the game changes to the game
// screen with it instead of showing the map. A returning player whom the
// start screen offers its buttons (online, not signed in to the social
// network) first moves to the map as the start button would take them, and
// enters the level on the next frame, as an offline start does.
//
// A first launch without a server ends its start-up with the try-again
// alert (the device has no player id yet). The asked level is played all
// the same: the alert is taken off the board and waits until the player has
// left the game screen and closed what the map shows first (the level's
// result); it then opens as the start-up asked, and closing it tries the
// start-up again.
class AskedLevel {
public:
    explicit AskedLevel(const Options& options);
    ~AskedLevel();
    AskedLevel(const AskedLevel&) = delete;
    AskedLevel& operator=(const AskedLevel&) = delete;

    // Called at the start of every frame.
    void frame();
    bool entered() const { return _entered; }
    // The game data does not hold the level: the run ends (exit status 2)
    // before the game screen takes a life or writes a record.
    bool refused() const { return _refused; }
    static constexpr int REFUSED_EXIT = 2;
    // A try-again alert waits for the player to leave the level.
    bool holdsServerError() const { return _held; }

private:
    bool ready() const;
    bool waitsAtStartButtons() const;
    bool inCatalogue() const;
    void enter();
    static void putRow(const platform::Value& row);
    void holdServerError();
    void listen(bool add);
    void onScreenReady(platform::Event& event);
    void openHeldServerError();

    const Options& _options;
    bool _entered = false;
    bool _passedStart = false;
    bool _rowPut = false;
    bool _refused = false;
    bool _held = false;
    bool _levelLeft = false;
    platform::Value _heldInitObj;
    std::function<void(const platform::Value&)> _heldCallback;
};

}  // namespace dromly
