#pragma once

#include <memory>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/RenderTexture.h"
#include "platform/display/Sprite.h"
#include "platform/signal/SignalConnection.h"
#include "single/view/game/FramePieces.h"

namespace dromly {

class LevelVO;

// What lies under and around one level's board: the checkerboard of cell
// tiles and the snowy rim along the board's sides and around its holes,
// drawn from the layout rows alone. Its origin is the top-left corner of cell
// (0, 0), so the board is put on the frame's position. The pieces are drawn
// once into one texture shown as a single image. After the graphics context
// was lost and the textures came back, the pieces stand live at once and are
// drawn into a texture again a few seconds later.
class Frame : public platform::Sprite {
public:
    // Edge and corner pieces around the border and the holes; off, only the tiles.
    static inline bool DRAW_MARGINS = true;
    // Seconds between the live rebuild after a texture restore and the
    // pre-rendered one.
    static constexpr double RENDER_TO_TEXTURE_DELAY = 5;

    explicit Frame(const LevelVO& level);
    ~Frame() override;

    void dispose() override;

    // The image of the pre-rendered texture, or none while the pieces stand live.
    const std::shared_ptr<platform::Image>& frameImage() const { return _frame; }
    const platform::RenderTexturePtr& texture() const { return _texture; }
    // The container of the live pieces, or none once pre-rendered.
    const platform::SpritePtr& frameContainer() const { return _frameContainer; }
    const FramePieces::Layout& levelData() const { return _levelData; }

    void onTexturesRestored();

private:
    void build(bool preRender);
    void reset();
    void addPiece(const FramePieces::Piece& piece);
    void preRender();

    FramePieces::Layout _levelData;
    std::shared_ptr<platform::Image> _frame;
    platform::RenderTexturePtr _texture;
    platform::SpritePtr _frameContainer;
    platform::SignalConnection _texturesRestored;
};

}  // namespace dromly
