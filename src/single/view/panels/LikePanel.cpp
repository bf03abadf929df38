/*
 * Builds a panel with a picture, a logo and one button that sends the like request and closes the
 * panel. The common frame is made first, then the parts from back to front.
 */
#include "single/view/panels/LikePanel.h"

#include "core/managers/LangManager.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

std::string key(const std::string& part) {
    return LikePanel::LAYOUT_KEY + "." + part;
}

}  // namespace

void LikePanel::createChildren() {
    LangManager& lang = Context::langManager();
    createCommonChildren(LAYOUT_KEY, lang.getLang("panel_info_like_title"));
    _picture = PanelParts::image(*this, PICTURE_TEXTURE, key("picture"), LAYOUT_KEY);
    _logo = PanelParts::image(*this, LOGO_TEXTURE, key("likePanelLogo"), LAYOUT_KEY);
    _likeButton = PanelParts::button(
        *this, LIKE_TEXTURE, lang.getLang("button_like"), key("likeButton"), [this] { onLike(); },
        LAYOUT_KEY);
    // Over the button, and no obstacle to a tap on it.
    _likeSign = PanelParts::image(*this, SIGN_TEXTURE, key("likeSign"), LAYOUT_KEY);
    // The sign is null when its texture is missing; the panel then opens without it.
    if (_likeSign)
        _likeSign->setTouchable(false);
    announceContentReady();
}

// The request goes out before the panel closes, and its outcome is not waited for.
void LikePanel::onLike() {
    Context::callsMap().likeMe();
    close();
}

void LikePanel::dispose() {
    _picture.reset();
    _logo.reset();
    _likeButton.reset();
    _likeSign.reset();
    Panel::dispose();
}

}  // namespace dromly
