/*
 * Lays out a text, a picture and a request button over the common panel parts, and on a tap passes
 * the panel's input to the calls map and closes.
 */
#include "single/view/panels/PermissionsPanel.h"

#include "core/managers/LangManager.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

std::string key(const std::string& part) {
    return PermissionsPanel::LAYOUT_KEY + "." + part;
}

}  // namespace

void PermissionsPanel::createChildren() {
    LangManager& lang = Context::langManager();
    createCommonChildren(LAYOUT_KEY, lang.getLang("panel_permissions_title"));
    _txtBody = PanelParts::text(*this, key("txtBody"), lang.getLang("panel_permissions_body"));
    _picture = PanelParts::image(*this, PICTURE_TEXTURE, key("picture"), LAYOUT_KEY);
    _requestButton = PanelParts::button(
        *this, REQUEST_TEXTURE, lang.getLang("button_request"), key("requestButton"), [this] { onRequest(); },
        LAYOUT_KEY);
    announceContentReady();
}

void PermissionsPanel::onRequest() {
    // The input is read as a string only when it is one; any other kind is sent as an empty
    // string, as reading it directly would throw.
    Context::callsMap().requestPublishPermissions(initObj.is_string() ? initObj.get<std::string>() : "");
    close();
}

void PermissionsPanel::dispose() {
    _txtBody.reset();
    _picture.reset();
    _requestButton.reset();
    Panel::dispose();
}

}  // namespace dromly
