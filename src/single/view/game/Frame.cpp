/*
 * Draws a level's frame from the pieces FramePieces chooses. Each piece becomes an image in a
 * container, which is then either drawn into one texture and shown as a single image, or put on
 * the display list as it stands. Each build starts from reset(), so the two forms never show
 * together. On mobile, restored textures trigger a live build at once and a pre-rendered one after
 * the delay, which is why the frame holds its own layout.
 */
#include "single/view/game/Frame.h"

#include <cmath>

#include "core/managers/AssetsManager.h"
#include "core/managers/LayoutManager.h"
#include "core/utils/LogUtil.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/board/types/GameConsts.h"
#include "single/model/vos/LevelVO.h"

namespace dromly {

namespace {

float whole(float value) {
    return std::round(value);
}

}  // namespace

Frame::Frame(const LevelVO& level) : _levelData(level.layout()) {
    build(true);
    if (Context::isMobile())
        _texturesRestored =
            Context::assetsManager().assetStore().onTexturesRestored().add([this] { onTexturesRestored(); });
}

Frame::~Frame() {
    _texturesRestored.disconnect();
}

void Frame::onTexturesRestored() {
    if (disposed())
        return;
    build(false);
    Context::tweener().delayedCall(
        RENDER_TO_TEXTURE_DELAY,
        [this] {
            if (!disposed())
                build(true);
        },
        nullptr, lifetime());
}

void Frame::reset() {
    removeChildren(0, -1, true);
    if (_frame)
        _frame->dispose();
    if (_frameContainer)
        _frameContainer->dispose();
    _frame.reset();
    _texture.reset();
    _frameContainer.reset();
}

void Frame::build(bool preRendered) {
    reset();
    _frameContainer = std::make_shared<platform::Sprite>();
    for (const FramePieces::Piece& piece : FramePieces::choose(_levelData, DRAW_MARGINS))
        addPiece(piece);
    if (preRendered) {
        preRender();
        return;
    }
    // The display tree batches the pieces of one atlas together as it draws them.
    addChild(_frameContainer);
}

void Frame::addPiece(const FramePieces::Piece& piece) {
    // A missing picture costs only its own piece; the rest of the frame is still built.
    platform::TexturePtr texture = Context::assetsManager().getTexture(piece.texture);
    if (!texture) {
        LogUtil::log("Frame", "missing texture", piece.texture);
        return;
    }
    auto image = std::make_shared<platform::Image>(texture);
    const float cellX = float(piece.column * GameConsts::BLOCK_SIZE);
    const float cellY = float(piece.row * GameConsts::BLOCK_SIZE);
    // A tile sits exactly on its cell. An edge or corner takes its place from the layout as if for
    // cell (0, 0) and is then moved by the cell's offset.
    if (piece.name == FramePieces::TILE) {
        image->setX(cellX);
        image->setY(cellY);
        if (piece.grown)
            image->setHeight(image->height() + FramePieces::BOTTOM_GROWTH);
    } else {
        LayoutManager::apply(image.get(), "Frame." + piece.name);
        image->setX(image->x() + cellX);
        image->setY(image->y() + cellY);
    }
    LayoutManager::roundParameters(*image);
    if (piece.joined) {
        if (piece.name == FramePieces::LEFT_MARGIN)
            image->setY(image->y() - FramePieces::JOIN_SHORTENING);
        image->setHeight(image->height() - FramePieces::JOIN_SHORTENING);
    }
    _frameContainer->addChild(image);
}

void Frame::preRender() {
    // Pieces that reach left of or above cell (0, 0) give negative bounds. With bounds.x at -12
    // the container is drawn at 12, inside the texture, and the image is put at -12, so cell (0,
    // 0) stays at the frame's origin.
    platform::Rectangle bounds = _frameContainer->getBounds(_frameContainer.get());
    bounds = {whole(bounds.x), whole(bounds.y), whole(bounds.width), whole(bounds.height)};
    _frameContainer->setX(-bounds.x);
    _frameContainer->setY(-bounds.y);
    // A layout without pieces has empty bounds; the texture still gets at least one unit each way.
    _texture = platform::RenderTexture::create(std::max(bounds.width, 1.0f), std::max(bounds.height, 1.0f));
    _texture->draw(*_frameContainer);
    _frame = std::make_shared<platform::Image>(_texture);
    _frame->setX(bounds.x);
    _frame->setY(bounds.y);
    addChild(_frame);
    _frameContainer->dispose();
    _frameContainer.reset();
}

void Frame::dispose() {
    if (disposed())
        return;
    // Disconnected before the layout is cleared, so a texture restore can't start a build on an
    // emptied frame.
    _texturesRestored.disconnect();
    reset();
    _levelData.clear();
    platform::Sprite::dispose();
}

}  // namespace dromly
