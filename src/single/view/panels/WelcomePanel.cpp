/*
 * Fills the shared panel frame with a picture, a text naming the bonus and two buttons, where the
 * left-over choice simply closes the panel.
 */
#include "single/view/panels/WelcomePanel.h"

#include "core/managers/LangManager.h"
#include "core/utils/ValueConvert.h"
#include "single/Context.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

// Puts the panel's name before a part, so "txtBody" becomes "WelcomePanel.txtBody".
std::string key(const std::string& part) {
    return WelcomePanel::LAYOUT_KEY + "." + part;
}

}  // namespace

WelcomePanel::WelcomePanel() {
    // Set in the constructor, so the list is in place before createChildren runs.
    commonElements["decorations"] = platform::Value::array({"puff1", "puff2"});
}

void WelcomePanel::createChildren() {
    LangManager& lang = Context::langManager();
    createCommonChildren(LAYOUT_KEY, lang.getLang("panel_welcome_title"));
    _picture = PanelParts::image(*this, PICTURE_TEXTURE, key("fbGiftPicture"), LAYOUT_KEY);
    const int32_t bonus = ValueConvert::toInt32(Context::configValue("MERGE_GUEST_BONUS"));
    _txtBody = PanelParts::text(*this, key("txtBody"), lang.getLang("panel_welcome_body", bonus));
    _facebookButton = PanelParts::button(
        *this, CONNECT_TEXTURE, lang.getLang("button_facebook"), key("facebookButton"),
        [this] { PanelParts::connectSocialNetwork(*this); }, LAYOUT_KEY);
    PanelParts::dressFacebookButton(*_facebookButton, key("fbCurrencySymbol"), LAYOUT_KEY);
    _guestButton = PanelParts::button(
        *this, GUEST_TEXTURE, lang.getLang("button_missOut"), key("guestButton"), [this] { close(); },
        LAYOUT_KEY);
    // Comes last, when every part above exists.
    announceContentReady();
}

void WelcomePanel::dispose() {
    // After these resets the accessors return null; the base class disposes of the rest.
    _picture.reset();
    _txtBody.reset();
    _facebookButton.reset();
    _guestButton.reset();
    Panel::dispose();
}

}  // namespace dromly
