/*
 * Runs one reel's spin as a chain of timed steps: the symbols dip, a strip texture scrolls in
 * their place, then the asked symbol rises into the middle row. The chain begins in spin(), which
 * stores the result and the callback; the tweener then starts the strip, and the strip's last pass
 * leads to the stop. The images are made once and reused with new textures. They lie below the
 * strip's container, and a missing texture costs a picture but not the stop or the callback.
 */
#include "single/view/components/slots/SlotsReel.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/managers/AssetsManager.h"
#include "core/managers/SoundsManager.h"
#include "core/utils/LogUtil.h"
#include "core/utils/MathUtil.h"
#include "platform/display/Image.h"
#include "platform/tween/DisplayProperty.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"

namespace dromly {

namespace {

platform::TexturePtr textureOf(const std::string& name) {
    platform::TexturePtr texture = Context::assetsManager().getTexture(name);
    if (!texture)
        LogUtil::log("SlotsReel", "missing texture", name);
    return texture;
}

// Symbols that only fill the reel are a picture, not a rule: they come from
// the pictures' stream.
int drawSymbolOtherThan(const std::vector<int>& taken) {
    // Listing the free symbols first needs one draw and no retries. With 4 taken, free holds 0-3
    // and 5-8, so a pick of 4 gives symbol 5. Callers here take at most two of the nine symbols,
    // so the list is never empty.
    std::vector<int> free;
    for (int symbol = 0; symbol < SlotsReel::SYMBOLS_NO; ++symbol)
        if (std::find(taken.begin(), taken.end(), symbol) == taken.end())
            free.push_back(symbol);
    const int pick =
        MathUtil::randomInt(0, static_cast<int32_t>(free.size()) - 1, RandomSource::Stream::Pictures);
    return free[std::clamp(pick, 0, static_cast<int>(free.size()) - 1)];
}

}  // namespace

SlotsReel::SlotsReel(int index) : _index(index) {
    createSymbols();
    createSpinEffect();
}

void SlotsReel::createSymbols() {
    show(drawSymbolOtherThan({}));
}

void SlotsReel::createSpinEffect() {
    _spinEffectContainer = std::make_shared<platform::Sprite>();
    _spinEffectContainer->setClipRect(platform::Rectangle(0, 2, SYMBOL_WIDTH, SYMBOL_HEIGHT * ROWS));
    _spinEffectContainer->setY(-SYMBOL_HEIGHT);
    _spinEffectContainer->setTouchable(false);
    if (platform::TexturePtr strip = textureOf(SPIN_EFFECT_TEXTURE)) {
        _spinEffect = std::make_shared<platform::Image>(strip);
        _spinEffect->setVisible(false);
        _spinEffectContainer->addChild(_spinEffect);
    }
    addChild(_spinEffectContainer);
}

void SlotsReel::show(int middle) {
    _shown[MIDDLE_ROW] = middle;
    _shown[0] = drawSymbolOtherThan({middle});
    // Excluding both earlier symbols keeps the three rows different, so a filler can't repeat the
    // result.
    _shown[2] = drawSymbolOtherThan({middle, _shown[0]});
    for (int row = 0; row < ROWS; ++row)
        showSymbol(row, _shown[row]);
}

// Each picture keeps its own size, centred in the cell's width.
void SlotsReel::showSymbol(int row, int symbol) {
    platform::TexturePtr texture = textureOf(SYMBOL_TEXTURE + std::to_string(symbol));
    // The row keeps the image it had, or none, which is why the spin steps test each image before
    // using it.
    if (!texture)
        return;
    auto& image = _symbols[row];
    if (!image) {
        image = std::make_shared<platform::Image>(texture);
        image->setTouchable(false);
        // Index 0 puts the image under the strip's container, also when it is first made after
        // that container was added.
        addChildAt(image, 0);
    }
    image->setTexture(texture);
    // A reused image still has the last texture's size, and the centring below needs the new one.
    // A picture 100 wide lands at x = 10.
    image->readjustSize();
    image->setX((SYMBOL_WIDTH - image->width()) / 2);
    image->setY(rowY(row));
}

void SlotsReel::spin(int resultSymbol, std::function<void()> onComplete) {
    _resultSymbol = std::clamp(resultSymbol, 0, SYMBOLS_NO - 1);
    _onComplete = std::move(onComplete);
    _spinning = true;
    dip();
    Context::tweener().delayedCall(
        STRIP_START, [this] { runStrip(); }, this, lifetime());
}

void SlotsReel::dip() {
    for (auto& image : _symbols) {
        if (!image)
            continue;
        platform::TweenVars vars;
        vars.delay = DIP_STAGGER * _index;
        vars.ease = platform::Easing::backIn;
        Context::tweener().to(*image, DIP_TIME, {platform::DisplayProperty::y(*image, image->y() + DIP)},
                              vars);
    }
}

// The strip scrolls down through the window, from its bottom edge at the
// window's bottom to its top edge at the window's top, once per pass.
void SlotsReel::runStrip() {
    for (auto& image : _symbols)
        if (image)
            image->setVisible(false);
    Context::soundsManager().playSound(START_SOUND);
    if (_index == 0)
        Context::soundsManager().playSound(SPIN_SOUND, 0, 0, SPIN_SOUND_LOOPS);
    platform::TweenVars vars;
    vars.ease = platform::Easing::linear;
    // repeat counts the passes after the first: reel 2 gets 9, so it runs 10 passes of 0.3 s and
    // stops 3.1 s after spin(), as stopTime(2) says.
    vars.repeat = BASE_PASSES - 1 + _index;
    vars.onComplete = [this] { stop(); };
    if (_spinEffect) {
        _spinEffect->setVisible(true);
        _spinEffect->setWidth(SYMBOL_WIDTH);
        _spinEffect->setY(SYMBOL_HEIGHT * ROWS - _spinEffect->height());
        Context::tweener().to(*_spinEffect, PASS_TIME, {platform::DisplayProperty::y(*_spinEffect, 0)}, vars);
    } else {
        // Without the strip the reel still stops when it would have.
        Context::tweener().delayedCall(PASS_TIME * (BASE_PASSES + _index), vars.onComplete, this, lifetime());
    }
}

void SlotsReel::stop() {
    if (_spinEffect)
        _spinEffect->setVisible(false);
    show(_resultSymbol);
    for (int row = 0; row < ROWS; ++row) {
        platform::Image* image = _symbols[row].get();
        if (!image)
            continue;
        image->setVisible(true);
        image->setY(rowY(row) + DIP);
        platform::TweenVars vars;
        vars.ease = platform::Easing::backOut;
        Context::tweener().to(*image, RISE_TIME, {platform::DisplayProperty::y(*image, rowY(row))}, vars);
    }
    Context::soundsManager().playSound(STOP_SOUND);
    _spinning = false;
    // The callback is taken out and _spinning cleared first, so a callback that calls spin() again
    // doesn't have its new state wiped on return.
    if (auto done = std::exchange(_onComplete, nullptr))
        done();
}

}  // namespace dromly
