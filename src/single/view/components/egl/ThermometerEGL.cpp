/*
 * Plays the steps that follow a level as a chain of delayed calls and animation ends.
 * playLevelCompleteAnimation works out the state, sets the boxes, mercury and mammoth, and leads
 * to melt, which goes on to afterMelt; from there the idle loop, the shake and the reward panel
 * start as they apply. The mammoth's steps share one slot, _onMammothEnd, which holds what its
 * next COMPLETE event runs. Without the main clip the state is still recorded, but nothing plays.
 */
#include "single/view/components/egl/ThermometerEGL.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/managers/AssetsManager.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/SoundsManager.h"
#include "core/utils/LogUtil.h"
#include "core/utils/MathUtil.h"
#include "core/utils/RandomSource.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/TextField.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/EndGameLoopModel.h"
#include "single/view/components/egl/AnimationManager.h"
#include "single/view/components/egl/GAFUtils.h"
#include "single/view/components/egl/TooltipEGL.h"

namespace dromly {

namespace {

const std::string WHO = "ThermometerEGL";
constexpr double TOOLTIP_OFFSET_X = 70;
constexpr double TOOLTIP_OFFSET_Y = 120;
constexpr int HAPPY_SOUNDS = 5;
// The highest stage used in the mammoth's labels and sequence names; a set that is past its last
// box has state 5 and is shown as 4.
constexpr int MAX_STATE = 4;

void play(const std::string& sound) {
    Context::soundsManager().playSound(sound);
}

}  // namespace

ThermometerEGL::ThermometerEGL() {
    _clip = Context::assetsManager().createGAFAnimation(CLIP, BUNDLE);
    if (!_clip) {
        LogUtil::log(WHO, "missing animation", CLIP);
        return;
    }
    _clip->stop();
    addChild(_clip);
    // The tooltips hang on the gift clips found here, so this call must come first.
    findElements();
    attachTooltips();
    setTouchable(true);
}

void ThermometerEGL::findElements() {
    _mammoth = std::dynamic_pointer_cast<platform::GAFClip>(GAFUtils::getGAFElement(_clip.get(), "mc"));
    if (_mammoth) {
        // The chain moves on when a sequence completes, so the clip must not loop.
        _mammoth->setLoop(false);
        _mammoth->stop();
        _mammoth->addEventListener(platform::Event::COMPLETE, this, &ThermometerEGL::onMammothComplete);
    }
    const std::vector<int32_t> levels = Context::endGameLoopModel().rewardLevels();
    for (int i = 0; i < GIFT_BOXES; ++i) {
        const std::string number = std::to_string(i + 1);
        _gifts[i] = std::dynamic_pointer_cast<platform::GAFClip>(
            GAFUtils::getGAFElement(_clip.get(), "gift" + number));
        auto text = std::dynamic_pointer_cast<platform::TextField>(
            GAFUtils::getGAFElement(_clip.get(), "txtLevel" + number));
        // A box with no level in the model keeps the text that came with the animation.
        if (text && static_cast<std::size_t>(i) < levels.size())
            text->setText(std::to_string(levels[i]));
    }
}

void ThermometerEGL::attachTooltips() {
    const platform::Value rewards = Context::endGameLoopModel().rewards();
    for (int i = 0; i < GIFT_BOXES; ++i) {
        if (!_gifts[i])
            continue;
        // A box beyond the end of the rewards still gets its tooltip, built from an empty value.
        const platform::Value reward = rewards.is_array() && static_cast<std::size_t>(i) < rewards.size()
                                           ? rewards[static_cast<std::size_t>(i)]
                                           : platform::Value();
        ToolTipPlacement placement;
        placement.align = TOOLTIP_ALIGN;
        placement.offset = platform::Point{TOOLTIP_OFFSET_X, TOOLTIP_OFFSET_Y};
        placement.delay = TOOLTIP_DELAY;
        Context::popUpManager().assignCustomToolTip(std::make_shared<TooltipEGL>(reward), _gifts[i],
                                                    placement);
    }
}

// Boxes are numbered from 1; any number outside 1 to 3 gives null, which is also the answer for a
// box the animation lacks.
platform::GAFClip* ThermometerEGL::giftBox(int number) const {
    return number >= 1 && number <= GIFT_BOXES ? _gifts[number - 1].get() : nullptr;
}

// Answers from the flags kept here, which are written together with the clip's own hiding. The
// null check comes first and also keeps the index in range.
bool ThermometerEGL::giftBoxShown(int number) const {
    return giftBox(number) && !_giftHidden[number - 1];
}

// The segment picks the row, and the way through the segment picks the frame in it. With row 1
// (start 11, 35 frames), a segment starting at level 10 and delta 4, level 12 gives 11 + floor(2 *
// 35 / 5) = 25. Dividing by delta + 1 keeps the segment's last position short of the next row, and
// a delta of 0 stays on the start frame.
int ThermometerEGL::getFrameByLevelNo(int32_t levelNo) {
    const EndGameLoopModel::RewardSegment segment =
        Context::endGameLoopModel().getLevelRewardParamsByLevelNo(levelNo);
    const FrameRow& row =
        THERMOMETER_FRAMES[std::clamp<std::size_t>(segment.index, 0, THERMOMETER_FRAMES.size() - 1)];
    int frame = row.startFrame;
    if (segment.delta > 0)
        frame += static_cast<int>(
            std::floor(double(levelNo - segment.startLevelNo) * row.frames / (segment.delta + 1)));
    return frame;
}

void ThermometerEGL::playLevelCompleteAnimation(int32_t levelNo, bool isLevelReward, bool isLevelSuccess,
                                                bool isPreLevel) {
    _levelNo = levelNo;
    _gift = isLevelReward;
    _success = isLevelSuccess;
    _preLevel = isPreLevel;
    // States count from 1, segments from 0.
    _state = Context::endGameLoopModel().getLevelRewardParamsByLevelNo(levelNo).index + 1;
    _fail = !_success && !_preLevel;
    // A won gift position already belongs to the segment after its box: at index 1 the state is 2
    // and the box just won is number 1. Otherwise the number is that of the box still ahead.
    _giftBoxNo = _gift ? _state - 1 : _state;
    if (!_clip)
        return;
    showGiftBoxes();
    // The rise starts at the position before this one; position 1 has none before it and starts
    // from itself.
    const int from = getFrameByLevelNo(std::max(levelNo - 1, 1));
    const int to = getFrameByLevelNo(levelNo);
    if (_success) {
        // Shown at once, because the tween changes nothing until its delay has passed.
        GAFUtils::showFrame(*_clip, from);
        const double delay = _gift ? GIFT_DELAY : SHOW_DELAY;
        // The tween lives as long as the clip, not as long as this object, so the callback checks
        // this object's lifetime before it uses it.
        AnimationManager::playEaseBack(*_clip, from, to, RISE_TIME, delay, [this, alive = lifetime()] {
            if (alive.alive())
                melt();
        });
        // The same delay as the rise, so the sound starts with the mercury.
        later(delay, [] { play("buyBoosterPanelAppear"); });
    } else {
        // Without a win there is no rise: the mercury stands at the position, and the chain starts
        // after the short delay.
        GAFUtils::showFrame(*_clip, to);
        later(SHOW_DELAY, [this] { melt(); });
    }
    showMammoth();
}

void ThermometerEGL::showGiftBoxes() {
    for (int k = 1; k <= GIFT_BOXES; ++k) {
        // In state 2, box 1 is hidden and boxes 2 and 3 are shown. If box 1 has just been won, it
        // stays too, until openRewardPanel takes it away.
        const bool shown = _gift ? _state <= k + 1 : _state <= k;
        _giftHidden[k - 1] = !shown;
        _clip->setChildHidden("gift" + std::to_string(k), !shown);
    }
}

void ThermometerEGL::showMammoth() {
    if (!_mammoth)
        return;
    // A failed level shows the closed eyes of the present state. Otherwise the label follows the
    // box number, so after a won gift the mammoth still stands one stage behind, ready for melt:
    // state 2 with box 1 shows "state1".
    if (_fail)
        GAFUtils::showFrame(*_mammoth, MAMMOTH_FRAMES[std::clamp(_state, 1, 5) - 1]);
    else
        _mammoth->gotoAndStop("state" + std::to_string(std::clamp(_giftBoxNo, 1, MAX_STATE)));
}

// Step 5: a won gift box melts the ice one stage first.
void ThermometerEGL::melt() {
    // With nothing to melt, the chain goes straight on. State 1 has no earlier stage to melt from.
    if (!_gift || !_mammoth || _state < 2)
        return afterMelt();
    // State 2 plays "1to2" and state 4 plays "3to4".
    const std::string sequence =
        std::to_string(_state - 1) + "to" + std::to_string(std::min(_state, MAX_STATE));
    _onMammothEnd = [this] { afterMelt(); };
    // When the sequence cannot be played, no end can be expected from it, so the slot is emptied
    // and the next step is called directly; otherwise the reward panel would never open.
    if (!_mammoth->playSequence(sequence)) {
        _onMammothEnd = nullptr;
        return afterMelt();
    }
    play("iglooMelting");
}

// The idle loop and the wait for the reward panel run side by side; the panel does not wait for
// the idle sequence to end.
void ThermometerEGL::afterMelt() {
    if (_state >= 2)
        playIdle();
    // playIdle has returned without playing anything after a fail, so the shake moves the still,
    // closed-eyed picture.
    if (_fail && _mammoth) {
        AnimationManager::showShakeAnimation(*_mammoth);
        play("stoneHit");
    }
    if (_gift)
        later(Context::endGameLoopModel().iceMeltDelayBeforeGiftBox(), [this] { openRewardPanel(); });
}

// One round of a loop: the sequence ends, onIdleEnd waits for a random time and calls this again.
// A missing sequence ends the loop quietly.
void ThermometerEGL::playIdle() {
    if (_fail || !_mammoth)
        return;
    const int state = std::min(_state, MAX_STATE);
    _onMammothEnd = [this] { onIdleEnd(); };
    if (!_mammoth->playSequence("state" + std::to_string(state))) {
        _onMammothEnd = nullptr;
        return;
    }
    // Only a fully freed mammoth makes sounds, and it does so again on each round of the loop.
    if (state >= MAX_STATE)
        playHappySounds();
}

void ThermometerEGL::playHappySounds() {
    const std::optional<double>& chance = Context::endGameLoopModel().mammothHappySoundChance();
    for (int i = 0; i < HAPPY_SOUNDS; ++i) {
        const bool happy =
            i == 0 || (chance && RandomSource::random(RandomSource::Stream::Pictures) < *chance);
        if (happy)
            later(0.1 + i, [] { play("happy"); });
        // Splashes come at 0.5, 1.5 and so on to 4.5 s, each 0.4 s after the place of the happy
        // sound.
        later(0.5 + i, [] { play("splash"); });
    }
}

void ThermometerEGL::onIdleEnd() {
    const auto& range = Context::endGameLoopModel().mammothIdleDelayRange();
    // The two ends of the range may come in either order; randomInt is given the smaller first.
    const int32_t wait = MathUtil::randomInt(std::min(range[0], range[1]), std::max(range[0], range[1]),
                                             RandomSource::Stream::Pictures);
    later(wait, [this] { playIdle(); });
}

void ThermometerEGL::openRewardPanel() {
    platform::GAFClip* box = giftBox(_giftBoxNo);
    platform::Point centre;
    if (box) {
        const platform::Rectangle bounds = box->getBounds(box);
        // The middle is taken in the box's own coordinates, then turned into global ones for the
        // panel, and it is measured before the box is hidden. Without a box the panel still opens,
        // with the default point.
        centre = box->localToGlobal({bounds.x + bounds.width / 2, bounds.y + bounds.height / 2});
        _giftHidden[_giftBoxNo - 1] = true;
        _clip->setChildHidden("gift" + std::to_string(_giftBoxNo), true);
        box->setVisible(false);
    }
    OpenPanelEvent open(OpenPanelEvent::REWARD_PANEL_EGL, {{"initObj",
                                                            {{"levelNo", _levelNo},
                                                             {"giftBoxNo", std::max(1, _giftBoxNo)},
                                                             {"gp", {{"x", centre.x}, {"y", centre.y}}}}}});
    // Set before the dispatch, so that a listener that asks during the event already gets true.
    _rewardPanelOpened = true;
    Context::dispatcher()->dispatchEvent(open);
}

void ThermometerEGL::onMammothComplete(platform::Event&) {
    // The slot is emptied before the step runs, because the step may fill it again: afterMelt can
    // start the idle sequence, and clearing afterwards would lose its end.
    if (auto next = std::exchange(_onMammothEnd, nullptr))
        next();
}

// Each call is tied to this object's lifetime, which is why the callers can capture this without a
// check of their own.
void ThermometerEGL::later(double seconds, std::function<void()> call) {
    Context::tweener().delayedCall(seconds, std::move(call), nullptr, lifetime());
}

void ThermometerEGL::dispose() {
    if (disposed())
        return;
    // Dropped first, so that an animation ending during the teardown starts no further step.
    _onMammothEnd = nullptr;
    if (_mammoth) {
        _mammoth->removeEventListener(platform::Event::COMPLETE, this, &ThermometerEGL::onMammothComplete);
        Context::tweener().killTweensOf(_mammoth.get());
    }
    // The tooltips are cleared by the gifts' pointers, so this must run before the children are
    // disposed and the array is emptied.
    for (const auto& gift : _gifts)
        if (gift)
            Context::popUpManager().clearToolTip(gift.get());
    removeChildren(0, -1, true);
    _clip.reset();
    _mammoth.reset();
    _gifts = {};
    platform::Sprite::dispose();
}

}  // namespace dromly
