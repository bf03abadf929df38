#include "single/view/bars/ButtonsBar.h"

#include <string>

#include "core/events/ScreenEvent.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/PopUpManager.h"
#include "core/ui/Button.h"
#include "core/utils/LogUtil.h"
#include "core/vos/TextStyle.h"
#include "platform/display/Image.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/Scale9Textures.h"
#include "single/Context.h"
#include "single/view/GameApp.h"

namespace dromly {

namespace {

const std::string LAYOUT_KEY = "ButtonsBar";

std::string key(const std::string& part) {
    return LAYOUT_KEY + "." + part;
}

platform::TexturePtr textureOf(const std::string& name) {
    platform::TexturePtr texture = Context::assetsManager().getTexture(name);
    if (!texture)
        LogUtil::log(LAYOUT_KEY, "missing texture", name);
    return texture;
}

}  // namespace

ButtonsBar::ButtonsBar() {
    createBackground();
    if (ENABLE_STORY)
        createStoryButton();
    setX(-BAR_OFFSET_LEFT);
    updateButtons();
}

void ButtonsBar::createBackground() {
    platform::TexturePtr picture = textureOf("bars/buttonsBarBg");
    if (!picture)
        return;
    if (LayoutManager::has(key("buttonsBarBg.grid")))
        _background = std::make_shared<platform::Scale9Image>(std::make_shared<platform::Scale9Textures>(
            picture, LayoutManager::askRectangle(key("buttonsBarBg.grid"))));
    else
        _background = std::make_shared<platform::Image>(picture);
    LayoutManager::apply(_background.get(), key("buttonsBarBg"));
    addChild(_background);
}

void ButtonsBar::createStoryButton() {
    LangManager& lang = Context::langManager();
    _storyButton = Button::createButton(
        textureOf("storyButton"), [this](const Button::Arguments&) { onStory(); },
        lang.getLang("button_story"),
        std::make_shared<TextStyle>(LayoutManager::askStyle(key("storyButton.label"))));
    LayoutManager::apply(_storyButton.get(), key("storyButton"));
    _storyButton->setVisible(false);
    addChild(_storyButton);
    Context::popUpManager().assignToolTip(lang.getLang("tooltip_story"), _storyButton);
}

// Each shown button takes the next place down the column.
void ButtonsBar::updateButtons() {
    float offset = BAR_OFFSET_TOP;
    if (_storyButton) {
        _storyButton->setX(LayoutManager::askPoint(key("storyButton")).x);
        _storyButton->setY(offset);
        _storyButton->setVisible(true);
        offset += BUTTON_HEIGHT;
    }
    if (_background)
        _background->setHeight(offset + BAR_OFFSET_BOTTOM);
}

// The story needs no network.
void ButtonsBar::onStory() {
    ScreenEvent change(ScreenEvent::CHANGE_SCREEN, {{"screenName", GameApp::STORY_SCREEN}});
    Context::dispatcher()->dispatchEvent(change);
}

void ButtonsBar::dispose() {
    removeChildren();
    _storyButton.reset();
    _background.reset();
    platform::Sprite::dispose();
}

}  // namespace dromly
