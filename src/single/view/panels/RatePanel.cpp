/*
 * Builds the rating request and turns the way it is left into one answer. The button sets a flag
 * and closes, and closing reads that flag: when set, the user model rates the game; when unset,
 * the statistics get a refusal. A missing picture or star texture is logged and leaves that part
 * out, while the rest is still built.
 */
#include "single/view/panels/RatePanel.h"

#include <utility>

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/ui/Button.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/ValueConvert.h"
#include "core/utils/ViewUtil.h"
#include "core/vos/TextStyle.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "single/Context.h"
#include "single/controller/StatsController.h"
#include "single/model/UserModel.h"

namespace dromly {

namespace {

std::string key(const std::string& part) {
    return RatePanel::LAYOUT_KEY + "." + part;
}

platform::TexturePtr textureOf(const std::string& name) {
    platform::TexturePtr texture = Context::assetsManager().getTexture(name);
    if (!texture)
        LogUtil::log(RatePanel::LAYOUT_KEY, "missing texture", name);
    return texture;
}

}  // namespace

void RatePanel::createChildren() {
    LangManager& lang = Context::langManager();
    createCommonChildren(LAYOUT_KEY, lang.getLang("panel_info_rate_title"));
    // The bonus shown in the text comes from the configuration; a value that is not a number shows
    // as 0.
    const platform::Value& bonus = ObjectUtil::member(Context::config(), "RATE_PANEL_BONUS");
    _txtBody = ViewUtil::createTextFieldFromStyle(LayoutManager::askStyle(key("txtBody")));
    _txtBody->setText(
        lang.getLang("panel_info_rate_body", bonus.is_number() ? ValueConvert::toInt32(bonus) : 0));
    _txtBody->setTouchable(false);
    addChild(_txtBody);
    if (platform::TexturePtr picture = textureOf(PICTURE_TEXTURE)) {
        _picture = std::make_shared<platform::Image>(picture);
        LayoutManager::apply(_picture.get(), key("picture"));
        _picture->setTouchable(false);
        addChild(_picture);
    }
    createStars();
    auto style = std::make_shared<TextStyle>(LayoutManager::askStyle(key("rateButton.label")));
    _rateButton = Button::createButton(
        textureOf(RATE_TEXTURE), [this](const Button::Arguments&) { rate(); }, lang.getLang("button_rate"),
        style);
    LayoutManager::apply(_rateButton.get(), key("rateButton"));
    addChild(_rateButton);
    announceContentReady();
}

void RatePanel::createStars() {
    platform::TexturePtr star = textureOf(STAR_TEXTURE);
    if (!star)
        return;
    _stars = std::make_shared<platform::Sprite>();
    // Without a numeric gap in the layout the stars touch. With stars 40 wide and a gap of 10, the
    // five stand at x 0, 50, 100, 150 and 200.
    const platform::Value* gap = LayoutManager::ask(key("stars.gap"));
    const float spacing = gap && gap->is_number() ? gap->get<float>() : 0;
    float x = 0;
    for (int i = 0; i < STARS; ++i) {
        auto image = std::make_shared<platform::Image>(star);
        image->setX(x);
        x += image->width() + spacing;
        _stars->addChild(image);
    }
    LayoutManager::apply(_stars.get(), key("stars"));
    _stars->setTouchable(false);
    addChild(_stars);
}

// The flag has to be set before closing, because close() picks the answer from it.
void RatePanel::rate() {
    _agreedToRate = true;
    close();
}

// The answer is reported once, whichever way the panel is left.
void RatePanel::close(CloseCallback onClose) {
    // Marked as reported before either call, so a second close(), or one made while the answer is
    // being handled, reports nothing more and only passes its callback on.
    if (!_reported) {
        _reported = true;
        if (_agreedToRate)
            Context::userModel().rateGame();
        else
            Context::statsController().ratingStat(false);
    }
    Panel::close(std::move(onClose));
}

// Drops the panel's own references; the answer is not reported from here but from close().
void RatePanel::dispose() {
    _txtBody.reset();
    _picture.reset();
    _stars.reset();
    _rateButton.reset();
    Panel::dispose();
}

}  // namespace dromly
