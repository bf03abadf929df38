#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/signal/Lifetime.h"

namespace platform {
class GAFClip;
}

namespace dromly {

// Shows, while an in-game booster is armed and the pointer hovers over the
// board, where the booster will act: the snowblower's two rows and the
// firework's two columns lit, and a cursor for each of the three sweeping
// boosters following the pointer; a short sound when the pointer has rested
// on a new cell for half a second. The highlights lie on the game screen's
// overlay layer (board coordinates), the cursors on the top layer (stage
// coordinates).
class BoosterPreview {
public:
    static inline const std::string ROW_BOOSTER = "booster2";
    static inline const std::string COLUMN_BOOSTER = "booster3";
    static inline const std::string COLOR_BOOSTER = "booster4";
    static inline const std::string CURSORS_BUNDLE = "game_common1";
    static inline const std::string ROW_CURSOR = "dy_snowblower";
    static inline const std::string COLUMN_CURSOR = "dy_rocket_flight_all";
    static inline const std::string COLOR_CURSOR = "dy_snow_cannon_ball_hit";
    static inline const std::string CURSOR_IDLE = "idle";
    static inline const std::string HIGHLIGHT_TEXTURE = "frame/boardBack";
    static inline const std::string BOOSTER_CURSOR_SOUND = "boosterCursorMove";
    static inline const std::string CANNON_CURSOR_SOUND = "cannonCursorMove";
    static constexpr float HIGHLIGHT_ALPHA = 0.7f;
    // Seconds the pointer rests on a new cell before the cursor sound.
    static constexpr double CURSOR_SOUND_DELAY = 0.5;
    // The touch grid and the row highlight lie this much below the cells.
    static constexpr float TOUCH_SHIFT = 8;

    // The preview is off for a player's first steps: during the first run of
    // the game on this device, until three levels are completed.
    static bool isOn();

    // The board's size, where the frame is drawn (board coordinates) and
    // where the board's origin lies on the stage.
    struct Geometry {
        int columns = 0;
        int rows = 0;
        platform::Rectangle frameBounds;
        platform::Point origin;
        // How large the board is drawn on the stage.
        float scale = 1;
        // A board point on the stage.
        platform::Point onStage(float x, float y) const {
            return {origin.x + x * scale, origin.y + y * scale};
        }
    };

    BoosterPreview() = default;
    BoosterPreview(const BoosterPreview&) = delete;
    BoosterPreview& operator=(const BoosterPreview&) = delete;
    ~BoosterPreview();

    // The highlights and the three cursors, hidden.
    void build(const platform::Rectangle& frameBounds);
    bool built() const { return _built; }
    // Every touch starts by hiding the row and column previews; the colour
    // cursor stays on its last cell until the booster is used.
    void hideSweeps();
    // The pointer hovers at `point` (board coordinates, on the touch grid),
    // over `cell`, while `helper` is armed. `restingCell` tells, when the
    // sound check comes, on which cell the pointer is.
    void preview(const std::string& helper, const platform::Point& cell, const platform::Point& point,
                 const Geometry& geometry, const std::optional<platform::Point>& previousCell,
                 std::function<std::optional<platform::Point>()> restingCell);
    // The booster is being applied: its cursor goes. True for the boosters
    // this preview serves (they are disarmed then).
    bool onUseHelper(const std::string& helper);
    void dispose();

    const std::shared_ptr<platform::Image>& highlightRow() const { return _highlightRow; }
    const std::shared_ptr<platform::Image>& highlightColumn() const { return _highlightColumn; }
    const std::shared_ptr<platform::GAFClip>& snowblower() const { return _snowblower; }
    const std::shared_ptr<platform::GAFClip>& firework() const { return _firework; }
    const std::shared_ptr<platform::GAFClip>& snowball() const { return _snowball; }

private:
    std::shared_ptr<platform::Image> makeHighlight(float width, float height);
    std::shared_ptr<platform::GAFClip> makeCursor(const std::string& name);
    void previewRow(const platform::Point& cell, const platform::Point& point, const Geometry& geometry);
    void previewColumn(const platform::Point& cell, const platform::Point& point, const Geometry& geometry);
    void previewColor(const platform::Point& cell, const Geometry& geometry);
    static void showCursor(platform::GAFClip& cursor, float scale, float x, float y);
    void scheduleSound(const std::string& sound, const platform::Point& cell,
                       std::function<std::optional<platform::Point>()> restingCell);

    bool _built = false;
    std::shared_ptr<platform::Image> _highlightRow;
    std::shared_ptr<platform::Image> _highlightColumn;
    std::shared_ptr<platform::GAFClip> _snowblower;
    std::shared_ptr<platform::GAFClip> _firework;
    std::shared_ptr<platform::GAFClip> _snowball;
    platform::Lifetime _lifetime;
};

}  // namespace dromly
