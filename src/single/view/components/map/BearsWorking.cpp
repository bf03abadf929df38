/*
 * Runs a looping barricade clip and four bear clips, each bear on its own cycle taken from
 * BEAR_TABLE. A sequence bear is driven by its COMPLETE event, which either replays it or
 * schedules a rest; a label bear schedules its next launch at the moment it starts. Both kinds
 * wait through one delayed call per bear, kept in _relaunch, and come back to launchAnimationFor.
 * Hiding the view cancels those calls and sets _paused, which blocks launches until it is shown.
 */
#include "single/view/components/map/BearsWorking.h"

#include "core/managers/AssetsManager.h"
#include "core/utils/RandomSource.h"
#include "platform/display/EventListener.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/view/components/map/Map3.h"

namespace dromly {

namespace {

// Takes the pointer by reference so that the member itself ends up null; an empty pointer is
// accepted.
void release(platform::GAFClipPtr& clip) {
    if (clip) {
        clip->stop();
        clip->dispose();
    }
    clip.reset();
}

}  // namespace

BearsWorking::BearsWorking() {
    setTouchable(false);
    AssetsManager& assets = Context::assetsManager();
    _barricade = assets.createGAFAnimation(BARRICADE_CLIP, Map3::MAP_BUNDLE);
    if (_barricade) {
        _barricade->setLoop(true);
        _barricade->gotoAndPlay(0);
        addChild(_barricade);
    }
    for (std::size_t i = 0; i < BEARS; ++i) {
        _bears[i] = assets.createGAFAnimation(BEAR_CLIP + std::to_string(i + 1), Map3::MAP_BUNDLE);
        if (!_bears[i])
            continue;
        _bears[i]->setX(BEAR_TABLE[i].x);
        _bears[i]->setY(BEAR_TABLE[i].y);
        _bears[i]->setLoop(false);
        // The listener is bound to lifetime() because its lambda captures this.
        _bears[i]->addEventListener(
            platform::Event::COMPLETE,
            platform::EventListener([this, i](platform::Event&) { onBearComplete(i); }, lifetime()));
        addChild(_bears[i]);
        launchAnimationFor(i);
    }
}

void BearsWorking::launchAnimationFor(std::size_t index) {
    const platform::GAFClipPtr& clip = _bears[index];
    if (_paused || !clip)
        return;
    const Bear& bear = BEAR_TABLE[index];
    if (bear.isSequence) {
        clip->playSequence(bear.play);
        return;
    }
    clip->gotoAndPlay(bear.play);
    // The wait counts from the start of the play, not its end. For bear 3, a random value of 0.5
    // gives 3 + 3 * 0.5 = 4.5 seconds.
    relaunchLater(index, bear.rest + bear.restSpread * RandomSource::random(RandomSource::Stream::Pictures));
}

// Each play ends on the bear's first frame; a counting bear plays again at
// once until its count is full, then rests.
void BearsWorking::onBearComplete(std::size_t index) {
    _bears[index]->gotoAndStop(0);
    const Bear& bear = BEAR_TABLE[index];
    if (!bear.isSequence)
        return;
    // Bear 1 has plays = 4: completions one to three replay at once, and the fourth sets the count
    // back to 0 and waits 8 seconds.
    if (++_plays[index] < bear.plays) {
        launchAnimationFor(index);
        return;
    }
    _plays[index] = 0;
    relaunchLater(index, bear.rest);
}

void BearsWorking::relaunchLater(std::size_t index, double seconds) {
    // Killing the earlier call keeps at most one relaunch pending per bear; two would run
    // overlapping cycles.
    if (_relaunch[index])
        _relaunch[index]->kill();
    _relaunch[index] = Context::tweener().delayedCall(
        seconds,
        [this, index] {
            // The slot is emptied before launching because a label bear stores its next call in
            // the same slot; emptying it afterwards would lose that call.
            _relaunch[index].reset();
            launchAnimationFor(index);
        },
        nullptr, lifetime());
}

void BearsWorking::cancelRelaunches() {
    for (auto& pending : _relaunch) {
        if (pending)
            pending->kill();
        pending.reset();
    }
}

void BearsWorking::setVisible(bool visible) {
    platform::Sprite::setVisible(visible);
    // Done when showing as well: showing an already visible view launches every bear again, and
    // old pending calls would interrupt the new plays.
    cancelRelaunches();
    // Has to be set before the loop below, since launchAnimationFor returns at once while paused.
    _paused = !visible;
    if (!visible) {
        // Counts restart only on hiding; showing a view that is already visible keeps them.
        _plays.fill(0);
        for (const auto& clip : _bears) {
            if (clip)
                clip->stop();
        }
        if (_barricade)
            _barricade->stop();
        return;
    }
    for (std::size_t i = 0; i < BEARS; ++i)
        launchAnimationFor(i);
    if (_barricade)
        _barricade->gotoAndPlay(0);
}

void BearsWorking::dispose() {
    if (disposed())
        return;
    // Pending calls go first, so none fires while the clips are being released.
    cancelRelaunches();
    for (auto& clip : _bears)
        release(clip);
    release(_barricade);
    platform::Sprite::dispose();
}

}  // namespace dromly
