/*
 * Builds the alert for awarded coins: frame, puffs and coin first, then the texts with the amount
 * filled in, and an ok button that only closes it.
 */
#include "single/view/alerts/AwardCoinAlert.h"

#include "core/managers/LangManager.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/ValueConvert.h"
#include "single/Context.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

void AwardCoinAlert::createChildren() {
    createFrame(SUPPORT);
    // Each name serves twice, as the end of the texture path and as the layout key.
    for (const char* part : {"puff1", "puff2"})
        PanelParts::image(*this, std::string("panels/") + part, key(part), layoutName());
    PanelParts::image(*this, "bars/coin", key("coin"), layoutName());
    const int32_t amount = ValueConvert::toInt32(ObjectUtil::member(initObj, "amount"));
    _title = lang("alert_awardCoin_title");
    _message = Context::langManager().getLang("alert_awardCoin_body", amount);
    _okButton = addButton("panels/okButton", lang("button_ok"), key("okButton"), [this] { close(); });
    SystemAlert::createChildren();
}

}  // namespace dromly
