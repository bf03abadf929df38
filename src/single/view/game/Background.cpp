/*
 * Shows the picture behind a level and keeps it covering the stage. A start-game event picks the
 * texture by level number and creates or updates the single image, while a resize event only
 * repeats the layout. Listening begins at construction and ends at dispose or destruction.
 */
#include "single/view/game/Background.h"

#include "core/managers/AssetsManager.h"
#include "core/utils/AlignUtil.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/events/GameEvent.h"

namespace dromly {

namespace {

const std::string DEFAULT_BACKGROUND = "back1";

}  // namespace

std::string Background::getBackgroundForLevel(int32_t level) {
    if (!BACKGROUNDS.is_array())
        return DEFAULT_BACKGROUND;
    // The first entry whose last level reaches the asked one wins, so the order matters. With
    // {level: 20, bg: 1} and {level: 40, bg: 2}, level 21 gives "back2" and level 41 the default.
    // Malformed entries are skipped.
    for (const platform::Value& entry : BACKGROUNDS) {
        if (!entry.is_object())
            continue;
        const auto last = entry.find("level");
        const auto bg = entry.find("bg");
        if (last == entry.end() || bg == entry.end() || !last->is_number() || !bg->is_number())
            continue;
        if (last->get<double>() >= level)
            return "back" + std::to_string(bg->get<int32_t>());
    }
    return DEFAULT_BACKGROUND;
}

Background::Background() {
    setTouchable(false);
    listen(true);
}

Background::~Background() {
    listen(false);
}

void Background::listen(bool add) {
    // The destructor also comes here, possibly after the context is gone; there is then no bus to
    // leave.
    if (!Context::hasInstance())
        return;
    platform::EventDispatcher& bus = *Context::dispatcher();
    if (add) {
        bus.addEventListener(GameEvent::START_GAME, this, &Background::onStartGame);
        bus.addEventListener("resize", this, &Background::onResize);
    } else {
        bus.removeEventListener(GameEvent::START_GAME, this, &Background::onStartGame);
        bus.removeEventListener("resize", this, &Background::onResize);
    }
}

void Background::onStartGame(platform::Event& event) {
    auto* start = dynamic_cast<GameEvent*>(&event);
    if (!start)
        return;
    platform::TexturePtr texture = Context::assetsManager().getTexture(getBackgroundForLevel(start->level()));
    // The previous picture, if any, stays.
    if (!texture)
        return;
    if (!_image) {
        _image = std::make_shared<platform::Image>(texture);
        _image->setTouchable(false);
        addChild(_image);
    } else {
        _image->setTexture(texture);
        _image->readjustSize();
    }
    layout();
}

void Background::onResize(platform::Event&) {
    layout();
}

void Background::layout() {
    if (!_image || _image->texture() == nullptr)
        return;
    // Measured on the texture, so a scale set by an earlier layout doesn't enter the result.
    const float width = _image->texture()->width();
    const float height = _image->texture()->height();
    if (width <= 0 || height <= 0)
        return;
    const float stageWidth = float(AlignUtil::STAGE_WIDTH);
    const float stageHeight = float(AlignUtil::STAGE_HEIGHT);
    float scale = stageHeight / height;
    // A 1000 x 1000 picture on an 800 x 600 stage first gets 0.6 and is only 600 wide, so 0.8 is
    // used and 200 units fall below the stage.
    if (width * scale < stageWidth)
        scale = stageWidth / width;
    _image->setScale(scale);
    _image->setX(0);
    _image->setY(0);
}

void Background::dispose() {
    if (disposed())
        return;
    listen(false);
    platform::Sprite::dispose();
}

}  // namespace dromly
