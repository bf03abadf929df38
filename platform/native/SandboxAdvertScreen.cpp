/*
 * Draws a made-up full-screen advert from coloured quads and text, laid out from the stage's size
 * when show() is called, and puts it on the stage as an overlay. The overlay pointer doubles as
 * the showing state, and the countdown field is kept beside it so that setTimeLeft() can rewrite
 * that one line. With no stage attached nothing is built and setTimeLeft() does nothing.
 */
#include "platform/native/SandboxAdvertScreen.h"

#include <algorithm>
#include <cmath>

#include "platform/display/NativeStage.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/render/TtfFont.h"

namespace platform {

namespace {

std::shared_ptr<Quad> block(float x, float y, float width, float height, unsigned color) {
    auto quad = std::make_shared<Quad>(width, height, color);
    quad->setX(x);
    quad->setY(y);
    return quad;
}

// Rounded up and held at zero or above, so 7500 ms reads 8, 1 ms reads 1 and a negative time reads
// 0.
std::string secondsText(double ms) {
    return std::to_string(static_cast<int>(std::ceil(std::max(0.0, ms) / 1000)));
}

}  // namespace

std::shared_ptr<TextField> SandboxAdvertScreen::text(const std::string& words, float width, float height,
                                                     float size, unsigned color) const {
    // Registered on first use only; FONT_FILE can be changed before that.
    if (!TextField::hasFont(FONT_NAME))
        TtfFont::registerFile(FONT_NAME, FONT_FILE);
    return std::make_shared<TextField>(width, height, words, FONT_NAME, size, color, true);
}

void SandboxAdvertScreen::show(const std::string& kind, const std::string& network, double lengthMs) {
    hide();
    if (!_stage)
        return;
    const auto w = static_cast<float>(_stage->stageWidth());
    const auto h = static_cast<float>(_stage->stageHeight());
    // A twentieth of the shorter side, 54 on a 1080 by 1920 stage, so text and tiles keep their
    // proportions in either orientation.
    const float unit = std::min(w, h) / 20;
    auto picture = std::make_shared<Sprite>();
    picture->addChild(block(0, 0, w, h, 0x0d1b2a));
    // The advert's own picture: a bright band with three tiles on it.
    picture->addChild(block(0, h * 0.2f, w, h * 0.42f, 0x2a9d8f));
    const unsigned tiles[] = {0xf4a261, 0xe9c46a, 0xe76f51};
    // Tiles are 3 units wide at a step of 3.4, with left edges 4.9 and 1.5 units left of the
    // middle and 1.9 right of it, which centres the row.
    for (int i = 0; i < 3; ++i)
        picture->addChild(block(w / 2 + (static_cast<float>(i) - 1.5f) * unit * 3.4f + unit * 0.2f,
                                h * 0.2f + h * 0.42f - unit * 5, unit * 3, unit * 3, tiles[i]));
    auto title = text("ADVERT", w, unit * 3, unit * 1.8f, 0xffffff);
    title->setY(h * 0.06f);
    picture->addChild(title);
    auto slogan = text("Your advert here", w, unit * 4, unit * 1.6f, 0x0d1b2a);
    slogan->setY(h * 0.26f);
    picture->addChild(slogan);
    auto what = text(kind, w, unit * 2.5f, unit * 1.2f, 0xffffff);
    what->setY(h * 0.68f);
    picture->addChild(what);
    _countdown = text("", w, unit * 2.5f, unit * 1.1f, 0xe9c46a);
    _countdown->setY(h * 0.76f);
    picture->addChild(_countdown);
    auto by = text("by " + network, w, unit * 2, unit * 0.8f, 0x8fa3b8);
    by->setY(h * 0.9f);
    picture->addChild(by);
    _overlay = std::make_shared<NativeOverlay>(OVERLAY_NAME, w, h);
    _overlay->setContent(picture);
    _stage->addChild(_overlay);
    setTimeLeft(lengthMs);
}

void SandboxAdvertScreen::setTimeLeft(double ms) {
    if (_countdown)
        _countdown->setText("Closes in " + secondsText(ms) + " s");
}

void SandboxAdvertScreen::hide() {
    if (_overlay && _stage)
        _stage->removeChild(_overlay);
    _overlay.reset();
    _countdown.reset();
}

}  // namespace platform
