/*
 * Builds one language tile and turns a touch on it into a selection. The parts are placed by the
 * layout entries under LAYOUT_KEY, except the background, which gets no placement. The toggle
 * button is closed to touches; onTouch() ticks it and then sends TRIGGERED through it, so outside
 * code can listen to the button alone.
 */
#include "single/view/components/LocaleItem.h"

#include <utility>

#include "core/managers/AssetsManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/SoundsManager.h"
#include "core/ui/Button.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ViewUtil.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "single/Context.h"

namespace dromly {

namespace {

platform::TexturePtr textureOf(const std::string& name) {
    platform::TexturePtr texture = Context::assetsManager().getTexture(name);
    // A missing texture is logged and returned as null, so the caller has to cope with null.
    if (!texture)
        LogUtil::log("LocaleItem", "missing texture", name);
    return texture;
}

std::string key(const std::string& part) {
    return LocaleItem::LAYOUT_KEY + "." + part;
}

}  // namespace

LocaleItem::LocaleItem(std::string code, const std::string& name) : _code(std::move(code)) {
    if (platform::TexturePtr picture = textureOf(SUPPORT_TEXTURE)) {
        _support = std::make_shared<platform::Image>(picture);
        addChild(_support);
    }
    // The language code completes the texture name: "fr" asks for "flags/fr". Without that texture
    // the tile has no flag but still works.
    if (platform::TexturePtr picture = textureOf(FLAGS + _code)) {
        _flag = std::make_shared<platform::Image>(picture);
        LayoutManager::apply(_flag.get(), key("flag"));
        _flag->setTouchable(false);
        addChild(_flag);
    }
    _txtLocale = ViewUtil::createTextFieldFromStyle(LayoutManager::askStyle(key("txtLocale")));
    _txtLocale->setText(name);
    _txtLocale->setTouchable(false);
    addChild(_txtLocale);
    _selectedButton = Button::createToggleButton(textureOf(UNCHECKED_TEXTURE), textureOf(CHECKED_TEXTURE));
    LayoutManager::apply(_selectedButton.get(), key("selectedButton"));
    // The tile takes every touch, the box's own included.
    _selectedButton->setTouchable(false);
    addChild(_selectedButton);
    addEventListener(platform::TouchEvent::TOUCH, this, &LocaleItem::onTouch);
}

// The whole tile answers the finger: its box is ticked as if it were tapped.
void LocaleItem::onTouch(platform::Event& event) {
    auto& touch = static_cast<platform::TouchEvent&>(event);
    // A tile that is already ticked ignores the touch: no sound, no event, and no way to untick it
    // by touching again.
    if (!touch.getTouch(*this, platform::TouchPhase::Began) || _selectedButton->isSelected())
        return;
    Context::soundsManager().playSound(SELECTION_SOUND);
    // The box is ticked before TRIGGERED goes out, so a listener that asks isSelected() already
    // gets true.
    _selectedButton->setIsSelected(true);
    platform::Event triggered(platform::Event::TRIGGERED);
    _selectedButton->dispatchEvent(triggered);
}

}  // namespace dromly
