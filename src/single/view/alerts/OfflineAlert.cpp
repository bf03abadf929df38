/*
 * Builds a notice with a single button that closes it. Input given by the opener becomes the
 * argument of the message text; with null input the text gets no arguments.
 */
#include "single/view/alerts/OfflineAlert.h"

#include "core/managers/LangManager.h"
#include "single/Context.h"

namespace dromly {

void OfflineAlert::createChildren() {
    createFrame();
    setIcon("panels/sadPuffs");
    _title = lang("alert_offline_title");
    LangManager::Arguments arguments;
    if (!initObj.is_null())
        arguments.push_back(initObj);
    _message = Context::langManager().getLang("alert_offline_body", arguments);
    _okButton = addButton("panels/okButton", lang("button_ok"), key("okButton"), [this] { close(); });
    SystemAlert::createChildren();
}

}  // namespace dromly
