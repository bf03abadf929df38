#include "single/view/alerts/NoLivesAlert.h"

#include "core/managers/LangManager.h"
#include "core/utils/StringUtil.h"
#include "single/Context.h"
#include "single/model/LivesModel.h"

namespace dromly {

void NoLivesAlert::createChildren() {
    auto found = initObj.is_object() ? initObj.find("levelNo") : initObj.end();
    _levelNo = found != initObj.end() && found->is_number() ? static_cast<int32_t>(found->get<double>()) : 0;
    createFrame();
    setIcon("panels/sadPuffs");
    _title = lang("alert_noLives_title");
    _message = Context::langManager().getLang("alert_noLives_body",
                                              StringUtil::formatTime(Context::livesModel().timeToNextLife()));
    _okButton = addButton("panels/okButton", lang("button_ok"), key("okButton"), [this] { close(); });
    SystemAlert::createChildren();
}

}  // namespace dromly
