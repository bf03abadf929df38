/*
 * Builds the shared offline notice from the text keys given to the constructor. The two buttons
 * call the virtual onClose and onOk, so a derived notice changes what they do without building its
 * own buttons.
 */
#include "single/view/alerts/OfflineAlertEGL.h"

#include <utility>

#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "single/Context.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

OfflineAlertEGL::OfflineAlertEGL(std::string layoutName, std::string titleKey, std::string messageKey,
                                 std::string okLabel)
    : SystemAlert(std::move(layoutName)),
      _titleKey(std::move(titleKey)),
      _messageKey(std::move(messageKey)),
      _okLabel(std::move(okLabel)) {}

void OfflineAlertEGL::createChildren() {
    createFrame();
    _offlineIcon = PanelParts::image(*this, OFFLINE_ICON, key("offlineIcon"), layoutName());
    setIcon("panels/sadPuffs");
    _title = lang(_titleKey);
    LangManager::Arguments arguments;
    // Null input adds no argument, which lets a derived class keep its input out of the message by
    // clearing initObj around this call.
    if (!initObj.is_null())
        arguments.push_back(initObj);
    _message = Context::langManager().getLang(_messageKey, arguments);
    // The handler goes through onClose and not straight to close, so an override can act before
    // the alert leaves.
    _closeButtonEgl = addButton(CLOSE_TEXTURE, "", key("closeButton"), [this] { onClose(); });
    _okButton = addButton(OK_TEXTURE, lang(_okLabel), key("okButton"), [this] { onOk(); });
    SystemAlert::createChildren();
}

}  // namespace dromly
