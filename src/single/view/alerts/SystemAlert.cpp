/*
 * Supplies the building steps that the concrete alerts call from their createChildren. They begin
 * with createFrame, which lays the support and loads the two text styles, then set texts and add
 * buttons, and finish with the base's createChildren. Every layout key is built from the name
 * given to the constructor, so one set of steps serves alerts with different layouts.
 */
#include "single/view/alerts/SystemAlert.h"

#include <utility>

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/utils/LogUtil.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/Scale9Textures.h"
#include "single/Context.h"

namespace dromly {

namespace {

// A missing texture is logged and returned as null; createFrame then leaves the support out.
platform::TexturePtr textureOf(const std::string& name) {
    platform::TexturePtr texture = Context::assetsManager().getTexture(name);
    if (!texture)
        LogUtil::log("SystemAlert", "missing texture", name);
    return texture;
}

}  // namespace

SystemAlert::SystemAlert(std::string layoutName) : _layoutName(std::move(layoutName)) {}

std::string SystemAlert::lang(const std::string& key) {
    return Context::langManager().getLang(key);
}

void SystemAlert::createFrame(const std::string& supportTexture) {
    if (platform::TexturePtr picture = textureOf(supportTexture)) {
        // With a grid in the layout the picture is sliced by it; without one it becomes a plain
        // image.
        if (LayoutManager::has(key("support.grid")))
            _support = std::make_shared<platform::Scale9Image>(std::make_shared<platform::Scale9Textures>(
                picture, LayoutManager::askRectangle(key("support.grid"))));
        else
            _support = std::make_shared<platform::Image>(picture);
        LayoutManager::apply(_support.get(), key("support"));
        addChild(_support);
    }
    // Read even when the support is missing, and needed before an alert adjusts a style, as
    // ServerErrorAlert does when it moves its message.
    _titleStyle = LayoutManager::askStyle(key("titleStyle"));
    _messageStyle = LayoutManager::askStyle(key("messageStyle"));
}

std::shared_ptr<Button> SystemAlert::addButton(const std::string& texture, const std::string& label,
                                               const std::string& layoutKey, std::function<void()> action) {
    // For the layout key "PausedGameAlert.resumeButton" the label's style is read from
    // "PausedGameAlert.resumeButton.label".
    auto style = std::make_shared<TextStyle>(LayoutManager::askStyle(layoutKey + ".label"));
    auto button = Button::createButton(
        textureOf(texture), [action = std::move(action)](const Button::Arguments&) { action(); }, label,
        style);
    LayoutManager::apply(button.get(), layoutKey);
    addChild(button);
    return button;
}

// Only stores the picture and its place; nothing is added to the display here. Without an "icon"
// key in the layout the position keeps its earlier value.
void SystemAlert::setIcon(const std::string& texture) {
    _icon = textureOf(texture);
    if (LayoutManager::has(key("icon")))
        _iconPosition = LayoutManager::askPoint(key("icon"));
}

}  // namespace dromly
