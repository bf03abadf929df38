/*
 * Names the panels that can be opened and adds one panel-only setting, the background lock, to
 * what OpenPopUpEvent carries. The constructor lets the base take type and data, then fills base
 * and panel fields together through the extended table. As with alerts, a callback is attached
 * through setCallback after construction, before the event is dispatched.
 */
#pragma once

#include <string>

#include "platform/value/Value.h"
#include "single/events/OpenPopUpEvent.h"

namespace dromly {

// Opens a panel; the type is the panel's id. The two level start ids are the
// system's own spelling, without the t after "Star".
class OpenPanelEvent : public OpenPopUpEvent {
public:
    static inline const std::string ADD_CURRENCY_PANEL = "addCurrencyPanel";
    static inline const std::string ADD_LIVES_PANEL = "addLivesPanel";
    static inline const std::string PURCHASE_PANEL = "purchasePanel";
    static inline const std::string SALE_PANEL = "salePanel";
    static inline const std::string DAILY_BONUS_PANEL = "dailyBonusPanel";
    static inline const std::string CROSS_PROMOTION_PANEL = "crossPromotionPanel";
    static inline const std::string GIFTS_PANEL = "giftsPanel";
    static inline const std::string LIKE_PANEL = "likePanel";
    static inline const std::string SHARE_PANEL = "sharePanel";
    static inline const std::string RATE_PANEL = "ratePanel";
    static inline const std::string PERMANENT_HELPER_PANEL = "permanentHelperPanel";
    static inline const std::string PASSED_FRIEND_PANEL = "passedFriendPanel";
    static inline const std::string INVITE_FRIENDS_PANEL = "inviteFriendsPanel";
    static inline const std::string SEND_LIVES_PANEL = "sendLivesPanel";
    // Keep the value as it is: code that compares against or stores "levelStarPanel" would stop
    // matching if the missing t were added.
    static inline const std::string LEVEL_START_PANEL = "levelStarPanel";
    // The EGL ids end in "Egl" here, while the alert ids of OpenAlertEvent end in "EGL"; comparing
    // strings is case-sensitive, so a suffix cannot be shared between the two.
    static inline const std::string LEVEL_START_PANEL_EGL = "levelStarPanelEgl";
    static inline const std::string LEVEL_END_PANEL = "levelEndPanel";
    static inline const std::string LEVEL_END_PANEL_EGL = "levelEndPanelEgl";
    static inline const std::string LOCALES_PANEL = "localesPanel";
    static inline const std::string UNLOCK_PANEL = "unlockPanel";
    static inline const std::string PROFILE_PANEL = "profilePanel";
    static inline const std::string TUTORIAL_PANEL = "tutorialPanel";
    static inline const std::string FB_CONNECTING_PANEL = "fbConnectingPanel";
    static inline const std::string CONFIRM_BUY_PANEL = "confirmBuyPanel";
    static inline const std::string WELCOME_PANEL = "welcomePanel";
    static inline const std::string PERMISSIONS_PANEL = "permissionsPanel";
    static inline const std::string DEALS_PANEL = "dealsPanel";
    static inline const std::string REWARD_PANEL_EGL = "rewardPanelEgl";

    // Explicit because data has a default: otherwise a bare string would convert silently into a
    // panel event.
    explicit OpenPanelEvent(std::string type, const platform::Value& data = nullptr);

    bool lockBackground() const { return _lockBackground; }

protected:
    // Overrides the pop-up table, and must keep including it, because fill sees only the table of
    // the most derived class.
    const Fields& fieldTable() const override;

private:
    // Locked unless the data says otherwise. The initializer runs after the base constructor,
    // which is why filling has to wait for this class's constructor body.
    bool _lockBackground = true;
};

}  // namespace dromly
