/*
 * Shows the wait for the next life and routes the player's answer. Accepting hands the alert's
 * input on to the lives panel; refusing may open the cross-promotion panel and then reports the
 * refusal to the adverts. Both answers start the close before they dispatch anything.
 */
#include "single/view/alerts/NoLivesAlert.h"

#include "core/managers/LangManager.h"
#include "core/utils/StringUtil.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/events/AdEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/model/AdsModel.h"
#include "single/model/CrossPromotionModel.h"
#include "single/model/LivesModel.h"

namespace dromly {

void NoLivesAlert::createChildren() {
    // Input that isn't an object takes end() here, so the test below treats it like a missing key.
    // A levelNo of 12.0 becomes 12, while the text "12" or no value gives 0.
    auto found = initObj.is_object() ? initObj.find("levelNo") : initObj.end();
    _levelNo = found != initObj.end() && found->is_number() ? static_cast<int32_t>(found->get<double>()) : 0;
    createFrame();
    setIcon("panels/shockedPuff");
    _title = lang("alert_noLives_title");
    // The time is written into the message once, as the alert is built; it doesn't count down.
    _message = Context::langManager().getLang("alert_noLives_body",
                                              StringUtil::formatTime(Context::livesModel().timeToNextLife()));
    _addLivesButton =
        addButton("panels/okButton", lang("button_addLives"), key("addLivesButton"), [this] { addLives(); });
    _cancelButton =
        addButton("panels/cancelButton", lang("button_cancel"), key("cancelButton"), [this] { cancel(); });
    SystemAlert::createChildren();
}

void NoLivesAlert::addLives() {
    // Copied before the close, so that the event doesn't rely on what the alert holds afterwards.
    const platform::Value input = initObj;
    close();
    OpenPanelEvent lives(OpenPanelEvent::ADD_LIVES_PANEL, {{"initObj", input}});
    Context::dispatcher()->dispatchEvent(lives);
}

void NoLivesAlert::cancel() {
    close();
    platform::EventDispatcher* bus = Context::dispatcher();
    if (Context::crossPromotionModel().hasPromoGames(PROMO_SLOT)) {
        OpenPanelEvent promo(OpenPanelEvent::CROSS_PROMOTION_PANEL, {{"initObj", {{"slot", PROMO_SLOT}}}});
        bus->dispatchEvent(promo);
    }
    // Sent whether or not the promotion panel was asked for, and after it.
    AdEvent refused(AdEvent::TRIGGER_AD, {{"trigger", AdsModel::REJECT_LIVES_BUYING_TRIGGER}});
    bus->dispatchEvent(refused);
}

}  // namespace dromly
