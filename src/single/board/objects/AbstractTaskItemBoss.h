#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "single/board/objects/AbstractTaskItem.h"

namespace platform {
class TextField;
}

namespace dromly {

// The base of the big obstacles that fill more than one cell and throw or
// walk: the boss, the ship and the bear minion. Beside the lives protocol of
// every obstacle it keeps a lives text, the body parts that fill its other
// cells, a throw list cycled every few moves, and a display of the lives that
// may lag behind the hits (a ship shows its count once the sucked-in cubes
// have arrived).
class AbstractTaskItemBoss : public AbstractTaskItem {
public:
    static inline const std::string LIVES_STYLE = "GoalsBar.txtGoalAmount";
    // The lives of a new one, until the level's record sets its own.
    static constexpr int32_t INITIAL_LIVES = 3;

    AbstractTaskItemBoss();

    void createChildren() override;
    // Starts the count afresh: the text shows the new lives.
    void setMaxLives(int32_t lives) override;
    void update() override;

    void addBodyPartRef(const GameObjectPtr& part) override;
    std::vector<GameObjectPtr> bodyParts() const override { return _bodyParts; }

    const std::vector<int32_t>& throwObjects() const override { return _throwObjectTypes; }
    void setThrowObjects(std::vector<int32_t> types) override { _throwObjectTypes = std::move(types); }
    int32_t throwInterval() const override { return _throwInterval; }
    void setThrowInterval(int32_t moves) override { _throwInterval = moves; }
    // At the end of every `throwInterval`-th move, counted from the start.
    bool wantThrow() const override { return _movesCounter == _throwInterval; }
    // The next type of the list, which moves on to the one after; 0 when it
    // never throws.
    int32_t thrownObjectType() override;
    int32_t movesCounter() const { return _movesCounter; }

    bool wantBeDisposed() const override { return getRestLives() <= 0; }

    // The lives as the player reads them: empty once none are left.
    const std::string& livesText() const { return _livesText; }
    platform::TextField* txtLives() const { return _txtLives.get(); }

    // Its body parts come and go with it.
    void setIsOnBoard(bool onBoard) override;
    void dispose() override;

protected:
    void doFinishTurn() override;
    // The lives display, given the lives left.
    virtual void updateLives(int32_t restLives);
    // Its debug value is its whole weight, however worn it is.
    double getRigValue() const override { return rigValue(); }

    // Seconds by which a change of lives reaches the display.
    double _delayUpdateLives = 0;

private:
    void showLivesText(std::string text);

    int32_t _throwInterval = 0;
    std::size_t _throwIndex = 0;
    int32_t _movesCounter = 1;
    std::string _livesText;
    std::shared_ptr<platform::TextField> _txtLives;
    // Raised by every change of lives: a delayed display of an older one lapses.
    int32_t _livesChange = 0;
    std::vector<GameObjectPtr> _bodyParts;
    std::vector<int32_t> _throwObjectTypes;
};

}  // namespace dromly
