#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Sprite.h"
#include "single/view/game/BoosterPreview.h"
#include "single/view/game/FramePieces.h"

namespace platform {
class Event;
class TouchEvent;
}  // namespace platform

namespace dromly {

class Frame;
class GameController;
class LevelVO;
class RigSystemRateView;
class RigSystemView;

// The board of one level as the player touches it: the layer of board
// objects with the penguins' layer above it, and the engine that runs them.
// A touch becomes a cell of the board (the touch grid lies a little below
// the cells, where a finger covers a cube); a touch that goes down on a cell
// starts a move when the engine's gate lets it. While an in-game booster is
// armed, a hovering pointer previews where it will act; the object under the
// pointer is published for the highlights.
class Board : public platform::Sprite {
public:
    Board(std::shared_ptr<const LevelVO> level, std::shared_ptr<Frame> frame);
    ~Board() override;

    // Builds the level on the two layers and starts the engine.
    void createCubes();
    // Lands the boosters chosen before the level; taps wait for them.
    void startPreLevelBoosters();
    void pause();
    void resume();
    // The open cells in cell units, one [column, row, 1, 1] per cell that
    // holds no hole, for the tutorial overlay.
    std::vector<platform::Rectangle> getBoardBubbles() const;

    const FramePieces::Layout& levelData() const;
    const std::shared_ptr<const LevelVO>& levelVO() const { return _levelVO; }
    GameController* gameController() const { return _gameController.get(); }
    const std::optional<platform::Point>& prevTouchedCell() const { return _prevTouchedCell; }
    const BoosterPreview& boosterPreview() const { return _preview; }
    const platform::SpritePtr& layerGameObjects() const { return _layerGameObjects; }
    const platform::SpritePtr& layerGameCharacters() const { return _layerGameCharacters; }
    // The difficulty system's panels: present while the system is switched
    // on, shown only with its debug switch.
    const std::shared_ptr<RigSystemView>& rigSystemView() const { return _rigSystemView; }
    const std::shared_ptr<RigSystemRateView>& rigSystemRateView() const { return _rigSystemRateView; }

    // The cell under a stage point, with the board's origin at `origin` and
    // the board drawn at `scale`; either coordinate may lie off the board.
    static platform::Point touchedCell(const platform::Point& stagePoint, const platform::Point& origin,
                                       float scale);
    // The stage point a finger goes down on to touch the middle of a cell.
    static platform::Point cellCentre(const platform::Point& cell, const platform::Point& origin,
                                      float scale);

    void dispose() override;

private:
    static platform::Point touchGridPoint(const platform::Point& stagePoint, const platform::Point& origin,
                                          float scale);
    void listen(bool add);
    void onTouch(platform::TouchEvent& event);
    void hover(const platform::Point& cell, const platform::Point& boardPoint);
    void tryMove(const platform::Point& cell);
    void onActivateHelper(platform::Event& event);
    void onUseHelper(platform::Event& event);
    void createRigSystemViews();
    BoosterPreview::Geometry previewGeometry() const;
    void clipObjectsToFrame();

    std::shared_ptr<const LevelVO> _levelVO;
    std::shared_ptr<Frame> _frame;
    platform::SpritePtr _layerGameObjects;
    platform::SpritePtr _layerGameCharacters;
    std::unique_ptr<GameController> _gameController;
    std::optional<platform::Point> _prevTouchedCell;
    BoosterPreview _preview;
    std::shared_ptr<RigSystemView> _rigSystemView;
    std::shared_ptr<RigSystemRateView> _rigSystemRateView;
};

}  // namespace dromly
