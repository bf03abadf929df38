/*
 * Supplies what celebration panels share: the decorations, layout keys under the subclass's own
 * prefix, text from the opener's input and the two closing buttons. createButtons() is left for a
 * subclass to call, and dispose() releases what it made.
 */
#include "single/view/panels/CelebrationPanel.h"

#include <utility>

#include "core/managers/LangManager.h"
#include "single/Context.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

CelebrationPanel::CelebrationPanel(std::string layoutKey) : _layoutKey(std::move(layoutKey)) {
    commonElements["decorations"] = platform::Value::array({"puff1", "puff2"});
}

std::string CelebrationPanel::key(const std::string& part) const {
    return _layoutKey + "." + part;
}

std::string CelebrationPanel::input(const char* name) const {
    return PanelParts::inputText(initObj, name);
}

void CelebrationPanel::createButtons() {
    const std::string label = Context::langManager().getLang("button_continue");
    const bool connected = Context::isFBConnected();
    _shareButton = PanelParts::button(
        *this, SHARE_TEXTURE, label, key("shareButton"), [this] { close(); }, _layoutKey);
    // Both buttons are built and exactly one is visible, so a connection made later does not swap
    // them.
    _shareButton->setVisible(connected);
    _continueButton = PanelParts::button(
        *this, CONTINUE_TEXTURE, label, key("continueButton"), [this] { close(); }, _layoutKey);
    _continueButton->setVisible(!connected);
}

void CelebrationPanel::dispose() {
    _shareButton.reset();
    _continueButton.reset();
    Panel::dispose();
}

}  // namespace dromly
