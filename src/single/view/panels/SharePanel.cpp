/*
 * Fills the panel from named inputs: createChildren turns text keys into language strings, adds
 * the texts and the holder, then the picture and the buttons, and announces the content last. An
 * input left empty is tolerated: an empty text key gives an empty text, an empty picture name no
 * picture.
 */
#include "single/view/panels/SharePanel.h"

#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "single/Context.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

SharePanel::SharePanel() : CelebrationPanel(LAYOUT_KEY) {}

// The language text of the key given under `keyName`, filled with the
// parameter under `paramName` when there is one.
std::string SharePanel::textOf(const char* keyName, const char* paramName) const {
    const std::string textKey = input(keyName);
    if (textKey.empty())
        return "";
    const std::string param = input(paramName);
    LangManager& lang = Context::langManager();
    // A subtitle key with an empty "subtitleParam" is looked up by the key alone.
    return param.empty() ? lang.getLang(textKey) : lang.getLang(textKey, param);
}

void SharePanel::createChildren() {
    createCommonChildren(LAYOUT_KEY, textOf("title", ""));
    _txtSubtitle = PanelParts::text(*this, key("txtSubtitle"), textOf("subtitle", "subtitleParam"));
    _txtFooter = PanelParts::text(*this, key("txtFooter"), textOf("footer", "footerParam"));
    _holder = PanelParts::image(*this, HOLDER_TEXTURE, key("holder"), LAYOUT_KEY);
    createPicture();
    createButtons();
    PanelParts::raiseDecorations(*this);
    announceContentReady();
}

void SharePanel::createPicture() {
    const std::string name = input("picture");
    if (name.empty())
        return;
    _picture = PanelParts::image(*this, name, "", LAYOUT_KEY);
    // The image can come back null, and fitInto dereferences it.
    if (_picture) {
        _picture->setTouchable(false);
        PanelParts::fitInto(*_picture, LayoutManager::askRectangle(key("picture")), false);
    }
}

void SharePanel::dispose() {
    // Drops this class's own references before the base disposes, so the getters return null from
    // here on.
    _txtSubtitle.reset();
    _txtFooter.reset();
    _holder.reset();
    _picture.reset();
    CelebrationPanel::dispose();
}

}  // namespace dromly
