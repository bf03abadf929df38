#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "single/board/objects/AbstractTaskItemBoss.h"

namespace platform {
class GAFClip;
class TextField;
}  // namespace platform

namespace dromly {

// A fishing boat over two cells side by side, filled with cubes: every cube
// of its colour (of any colour, when it wants none in particular) matched
// next to it is sucked in and takes one of its lives, shown on its wheelhouse
// as the count still needed; a blast fills it by one. When it is full it
// sails off the board to the ship goal. A mirrored ship is the same boat
// facing the other way.
class TaskItemShip : public AbstractTaskItemBoss {
public:
    static inline const std::string BUNDLE = "game_objects1";
    static inline const std::string PICTURE = "dy_ship";
    static inline const std::string SHIP_CLIP = "ship";
    static inline const std::string TEXT = "text";
    static inline const std::string CUBE_CLIP = "cube";
    static inline const std::string SUCK_IN_SOUND = "shipSuckInCubes";
    // After a match the count drops when the cubes arrive, and the full ship
    // sails once they are in.
    static constexpr double MATCH_DISPLAY_DELAY = 0.5;
    static constexpr double MATCH_LAST_LIFE_DELAY = 1;
    // The count sits a little lower on its board than the clip places it.
    static constexpr float TEXT_DROP = 3;
    // Where the count goes on a mirrored boat, from its left edge, before it
    // is turned back to read normally.
    static constexpr float MIRRORED_TEXT_X = 148;

    TaskItemShip();

    std::string assetName() const override { return PICTURE; }
    std::string animationAtlasName() const override { return BUNDLE; }
    void createChildren() override;
    void setVulnerabilityColor(int32_t color) override;
    void onMatchNear() override;
    void onExplode() override;
    bool wantThrow() const override { return false; }

    // The count the boat shows; empty without a picture.
    std::string shipText() const;

protected:
    void updateLives(int32_t restLives) override;
    void doUpdateBeforeStart() override;

private:
    std::shared_ptr<platform::GAFClip> pictureChild(const std::string& child) const;
    std::shared_ptr<platform::TextField> shipTextField() const;
    void showCubeColor();
    void copyLivesText();
};

}  // namespace dromly
