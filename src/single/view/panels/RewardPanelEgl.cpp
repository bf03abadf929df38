/*
 * Builds a full-stage gift opening and plays it on a fixed timetable. createChildren() puts the
 * parts at their final places and sizes, and startOpening() then animates towards those values, so
 * the layout must be finished first. The claim button appears last and starts the countdown of the
 * automatic claim; both ways end in claim(), which acts once. Delayed calls and tweens are tied to
 * the panel's lifetime, since their callbacks use its members.
 */
#include "single/view/panels/RewardPanelEgl.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/SoundsManager.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "platform/display/EventDispatcher.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/events/GameEvent.h"
#include "single/model/EndGameLoopModel.h"
#include "single/view/components/egl/RewardHolder.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

const std::string WHO = "RewardPanelEgl";
using DO = platform::DisplayObject;

// Reads an optional number: a record that is not an object, a missing field and a field of another
// type all give the fallback, so the panel opens even without its parameters.
double numberIn(const platform::Value& record, const char* name, double fallback) {
    if (!record.is_object())
        return fallback;
    auto found = record.find(name);
    return found != record.end() && found->is_number() ? found->get<double>() : fallback;
}

platform::TweenProperty alphaTo(DO& object, double value) {
    return platform::TweenProperty::of(object, "alpha", &DO::alpha, &DO::setAlpha, value);
}

// The bounds are taken in the object's own space, so the pivot is right at any scale. Bounds of x
// -10 and width 100 give a pivot x of 40, and that point then lands on the given x.
void centre(DO& object, float x, float y) {
    const platform::Rectangle bounds = object.getBounds(&object);
    object.setPivotX(bounds.x + bounds.width / 2);
    object.setPivotY(bounds.y + bounds.height / 2);
    object.setX(x);
    object.setY(y);
}

}  // namespace

platform::TweenVars RewardPanelEgl::owned() const {
    platform::TweenVars vars;
    vars.owner = lifetime();
    return vars;
}

std::shared_ptr<platform::GAFClip> RewardPanelEgl::clip(const std::string& name) {
    auto made = Context::assetsManager().createGAFAnimation(name, BUNDLE);
    if (!made) {
        LogUtil::log(WHO, "missing animation", name);
        return nullptr;
    }
    made->setTouchable(false);
    addChild(made);
    return made;
}

void RewardPanelEgl::createChildren() {
    // The number picks the clip Gift1, Gift2 or Gift3: 2.9 is cut to 2, 0 is raised to 1, 7 is
    // lowered to 3, and a missing one gives 1.
    _giftBoxNo = std::clamp(static_cast<int>(numberIn(initObj, "giftBoxNo", 1)), 1, 3);
    const platform::Value gp =
        initObj.is_object() && initObj.contains("gp") ? initObj["gp"] : platform::Value();
    const float stageWidth = static_cast<float>(AlignUtil::STAGE_WIDTH);
    const float stageHeight = static_cast<float>(AlignUtil::STAGE_HEIGHT);
    _giftCentre = {static_cast<float>(numberIn(gp, "x", stageWidth / 2)),
                   static_cast<float>(numberIn(gp, "y", stageHeight / 2))};
    createCommonChildren(LAYOUT_KEY);
    _dim = std::make_shared<platform::Quad>(stageWidth, stageHeight, 0x000000);
    _dim->setAlpha(DIM_ALPHA);
    addChildAt(_dim, 0);
    if (_support)
        _support->setVisible(false);
    if ((_rays = clip("rays"))) {
        _rays->setScale(RAYS_SCALE);
        centre(*_rays, stageWidth / 2, stageHeight / 2);
    }
    if ((_title = clip("title_reward")))
        centre(*_title, stageWidth / 2, stageHeight / 2 - (_rays ? _rays->height() / 2 : 0));
    if ((_gift = clip("Gift" + std::to_string(_giftBoxNo)))) {
        _gift->setLoop(false);
        _gift->stop();
        centre(*_gift, stageWidth / 2, stageHeight / 2);
    }
    createRewardsRow(stageWidth, stageHeight);
    _claimButton = PanelParts::button(
        *this, CLAIM_TEXTURE, Context::langManager().getLang("button_claim"), LAYOUT_KEY + ".claimButton",
        [this] { claim(); }, WHO);
    if (_claimButton) {
        const float raysBottom = stageHeight / 2 + (_rays ? _rays->height() / 2 : 0);
        _claimButton->setX((stageWidth - _claimButton->width()) / 2);
        // The button hangs from the bottom of the rays, but its lower edge stays at least 40 units
        // above the stage's. On a stage 1000 high, with a button 100 high and rays ending at 1100,
        // its top is at 860.
        _claimButton->setY(std::min(raysBottom, stageHeight - _claimButton->height() - 40));
    }
    announceContentReady();
    // Hidden until startOpening() brings each back. The gift is left visible, as it leads the
    // animation.
    for (DO* part : {static_cast<DO*>(_rays.get()), static_cast<DO*>(_title.get()),
                     static_cast<DO*>(_claimButton.get()), static_cast<DO*>(_rewardsRow.get())})
        if (part)
            part->setVisible(false);
    startOpening();
}

void RewardPanelEgl::onPlaced() {
    // The children are placed in stage coordinates, so any offset or scale on the panel would move
    // them off their marks.
    setScale(1);
    setX(0);
    setY(0);
}

void RewardPanelEgl::createRewardsRow(float stageWidth, float stageHeight) {
    const platform::Value rewards = Context::endGameLoopModel().levelRewards();
    _rewardsRow = RewardHolder::row(RewardHolder::entriesOf(rewards), HOLDER_SPACING);
    addChild(_rewardsRow);
    const float width = _rewardsRow->width();
    // Only a row that is too wide is scaled: 1900 units on a stage 1000 wide become 950, a scale
    // of 0.5.
    if (width > stageWidth * ROW_MAX_WIDTH)
        _rewardsRow->setScale(stageWidth * ROW_MAX_WIDTH / width);
    _rewardsRow->setX(stageWidth / 2);
    _rewardsRow->setY(stageHeight / 2 - stageHeight / 5);
}

void RewardPanelEgl::startOpening() {
    auto& sounds = Context::soundsManager();
    if (_rays) {
        _rays->setVisible(true);
        Context::tweener().from(*_rays, STEP_TIME, {alphaTo(*_rays, 0)}, owned());
    }
    if (_title) {
        _title->setVisible(true);
        Context::tweener().from(
            *_title, STEP_TIME,
            {platform::TweenProperty::of(*_title, "y", &DO::y, &DO::setY, -_title->height()),
             alphaTo(*_title, 0)},
            owned());
    }
    if (_rewardsRow)
        _rewardsRow->setVisible(true);
    if (_gift) {
        const float scale = _gift->scaleX();
        Context::tweener().from(*_gift, STEP_TIME,
                                {platform::TweenProperty::of(*_gift, "x", &DO::x, &DO::setX, _giftCentre.x),
                                 platform::TweenProperty::of(*_gift, "y", &DO::y, &DO::setY, _giftCentre.y),
                                 platform::TweenProperty::of(*_gift, "scaleX", &DO::scaleX, &DO::setScaleX,
                                                             scale * GIFT_START_SCALE),
                                 platform::TweenProperty::of(*_gift, "scaleY", &DO::scaleY, &DO::setScaleY,
                                                             scale * GIFT_START_SCALE)},
                                owned());
        _gift->play();
    }
    sounds.playSound("giftMoving");
    later(SOUNDS_AT, [] {
        Context::soundsManager().playSound("winDailyBonus");
        Context::soundsManager().playSound("giftOpenSmoke");
    });
    if (_rewardsRow) {
        // The fitted scale is read before it is set to 0, or the row would have nothing to grow
        // back to. It starts growing at 1.5 seconds and is full at 2, before the claim button
        // comes at 2.5.
        const float scale = _rewardsRow->scaleX();
        _rewardsRow->setScale(0);
        DO& row = *_rewardsRow;
        platform::TweenVars grow = owned();
        grow.delay = REWARDS_AT;
        Context::tweener().to(
            row, STEP_TIME,
            {platform::TweenProperty::of(row, "scaleX", &DO::scaleX, &DO::setScaleX, scale),
             platform::TweenProperty::of(row, "scaleY", &DO::scaleY, &DO::setScaleY, scale)},
            std::move(grow));
    }
    later(CLAIM_AT, [this] {
        if (_claimButton) {
            _claimButton->setVisible(true);
            Context::tweener().from(*_claimButton, STEP_TIME, {alphaTo(*_claimButton, 0)}, owned());
        }
        // The countdown starts only when the button shows, so the player gets the whole time to
        // press it. The handle is kept for claim() and dispose() to stop it.
        _autoClaim = Context::tweener().delayedCall(
            Context::endGameLoopModel().autoCloseTime(), [this] { claim(); }, nullptr, lifetime());
    });
}

void RewardPanelEgl::claim() {
    if (_claimed)
        return;
    // Set before the event goes out, so a claim made while it is handled returns at once.
    _claimed = true;
    if (_autoClaim)
        _autoClaim->kill();
    if (_claimButton)
        _claimButton->setIsEnabled(false);
    GameEvent handOut(GameEvent::END_GAME_LOOP);
    Context::dispatcher()->dispatchEvent(handOut);
    close();
}

void RewardPanelEgl::later(double seconds, std::function<void()> call) {
    Context::tweener().delayedCall(seconds, std::move(call), nullptr, lifetime());
}

void RewardPanelEgl::dispose() {
    if (disposed())
        return;
    if (_autoClaim)
        _autoClaim->kill();
    removeChildren(0, -1, true);
    _rays.reset();
    _title.reset();
    _gift.reset();
    _rewardsRow.reset();
    _claimButton.reset();
    _dim.reset();
    Panel::dispose();
}

}  // namespace dromly
