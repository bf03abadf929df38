#include "single/view/bars/RewardedAdBar.h"

#include <utility>

#include "core/utils/ObjectUtil.h"
#include "core/utils/StringUtil.h"
#include "core/utils/ValueConvert.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/events/AdsEvent.h"
#include "single/events/ProfileEvent.h"
#include "single/model/AdMediationModel.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

RewardedAdBar::RewardedAdBar(std::string placement, std::string layoutName, const std::string& iconTexture)
    : _placement(std::move(placement)), _layoutName(std::move(layoutName)) {
    AdMediationModel& ads = Context::adMediationModel();
    const platform::Value* item = ads.getItem(_placement);
    // No space after FREE here: the ready label of the ticks has one.
    const std::string label = item ? FREE + "+" + amountOf(*item) : FREE;
    _button = PanelParts::button(
        *this, BUTTON_TEXTURE, label, _layoutName + ".rewardedAdButton", [this] { onRewardedAd(); },
        _layoutName);
    // Over the button's end, as if the reward came out of it.
    _icon = PanelParts::image(*this, iconTexture, _layoutName + ".icon", _layoutName);
    if (_icon)
        _icon->setTouchable(false);
    setVisible(item && ads.isReady());
    listen(true);
}

void RewardedAdBar::dispose() {
    listen(false);
    _button.reset();
    _icon.reset();
    platform::Sprite::dispose();
}

std::string RewardedAdBar::amountOf(const platform::Value& item) {
    return std::to_string(AdMediationModel::getCoins(item));
}

void RewardedAdBar::listen(bool add) {
    auto* bus = Context::dispatcher();
    if (!bus || add == _listening)
        return;
    _listening = add;
    if (add) {
        bus->addEventListener(AdsEvent::UPDATE_ADS_READY, this, &RewardedAdBar::onAdsReady);
        bus->addEventListener(ProfileEvent::TICK, this, &RewardedAdBar::onTick);
    } else {
        bus->removeEventListener(AdsEvent::UPDATE_ADS_READY, this, &RewardedAdBar::onAdsReady);
        bus->removeEventListener(ProfileEvent::TICK, this, &RewardedAdBar::onTick);
    }
}

void RewardedAdBar::onAdsReady(platform::Event&) {
    checkButton();
}

void RewardedAdBar::onTick(platform::Event&) {
    checkButton();
    showCooldown();
    afterTick();
}

// A placement that cannot be offered now leaves the button as it was.
void RewardedAdBar::checkButton() {
    if (!_button)
        return;
    AdMediationModel& ads = Context::adMediationModel();
    if (ads.getItem(_placement))
        _button->setIsEnabled(ads.isReady());
}

// The countdown shows whatever the advert switch says, so that the player
// sees when the next video comes; only a ready video enables the button.
void RewardedAdBar::showCooldown() {
    AdMediationModel& ads = Context::adMediationModel();
    const platform::Value* item = ads.getAvailableItem(_placement);
    if (!item || !_button)
        return;
    setVisible(true);
    const int32_t timeLeft = ValueConvert::toInt32(ObjectUtil::member(*item, "timeLeft"));
    if (timeLeft <= 0) {
        _button->setLabel(readyLabel(*item));
        _button->setIsEnabled(ads.isReady());
    } else {
        _button->setLabel(StringUtil::formatTime(timeLeft));
        _button->setIsEnabled(false);
    }
}

// The button stays off until a later check finds a video ready; a video
// that cannot be offered ends at once through the model.
void RewardedAdBar::onRewardedAd() {
    if (_button)
        _button->setIsEnabled(false);
    const platform::LifetimeRef alive = lifetime();
    Context::adMediationModel().showAdsAndGetAward(_placement, [this, alive] {
        if (alive.alive())
            onCompleted();
    });
}

void RewardedAdBar::onCompleted() {
    onAwarded();
    if (_button)
        _button->setIsEnabled(false);
    checkButton();
}

}  // namespace dromly
