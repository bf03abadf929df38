/*
 * Shows a promoted game of one slot and lets the player open it or leaf through the others. The
 * slot comes from the input and chooses the texts, the game and whether there are arrows.
 * CrossPromotionModel picks the game: it is handed _picture to work on and returns the name kept
 * in _gameName. A press on the framed picture, or on the optional button, goes through play(),
 * which opens the game and closes the panel.
 */
#include "single/view/panels/CrossPromotionPanel.h"

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/ui/Button.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ViewUtil.h"
#include "core/vos/TextStyle.h"
#include "platform/display/Image.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/Scale9Textures.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TouchEvent.h"
#include "single/Context.h"
#include "single/model/CrossPromotionModel.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

std::string key(const std::string& part) {
    return CrossPromotionPanel::LAYOUT_KEY + "." + part;
}

std::string lang(const std::string& key) {
    return Context::langManager().getLang(key);
}

// A missing texture is logged but still returned as null, so a caller that cannot do without it
// has to test, as createPicture() does for the frame.
platform::TexturePtr textureOf(const std::string& name) {
    platform::TexturePtr texture = Context::assetsManager().getTexture(name);
    if (!texture)
        LogUtil::log(CrossPromotionPanel::LAYOUT_KEY, "missing texture", name);
    return texture;
}

// A layout entry that is absent counts as 0.
float number(const std::string& layoutKey) {
    const platform::Value* value = LayoutManager::ask(layoutKey);
    return value ? LayoutManager::number(*value) : 0;
}

}  // namespace

CrossPromotionPanel::CrossPromotionPanel() {
    commonElements["decorations"] = platform::Value::array({"puff1", "puff2"});
}

CrossPromotionPanel::~CrossPromotionPanel() = default;

// A missing or non-string slot gives "", which titleKey() and subtitleKey() answer with their
// start-game texts.
std::string CrossPromotionPanel::slot() const {
    const platform::Value* given =
        initObj.is_object() && initObj.contains("slot") ? &initObj["slot"] : nullptr;
    return given && given->is_string() ? given->get<std::string>() : std::string();
}

std::string CrossPromotionPanel::titleKey(const std::string& slot) {
    if (slot == CrossPromotionModel::OUT_OF_LIVES_SLOT)
        return "panel_crosspromo_outOfLives_title";
    if (slot == CrossPromotionModel::MORE_GAMES_SLOT)
        return "panel_crosspromo_moreGames_title";
    return "panel_crosspromo_startGame_title";
}

std::string CrossPromotionPanel::subtitleKey(const std::string& slot) {
    if (slot == CrossPromotionModel::OUT_OF_LIVES_SLOT)
        return "panel_crosspromo_outOfLives_subtitle";
    if (slot == CrossPromotionModel::MORE_GAMES_SLOT)
        return "panel_crosspromo_moreGames_subtitle";
    return "panel_crosspromo_startGame_subtitle";
}

void CrossPromotionPanel::createChildren() {
    createCommonChildren(LAYOUT_KEY, lang(titleKey(slot())));
    createSubtitle();
    createPicture();
    createArrows();
    createPlayButton();
    // Has to come after the parts above are added, since they would otherwise lie over the
    // decorations.
    PanelParts::raiseDecorations(*this);
    announceContentReady();
}

void CrossPromotionPanel::createSubtitle() {
    _txtSubtitle = ViewUtil::createTextFieldFromStyle(LayoutManager::askStyle(key("txtSubtitle")));
    _txtSubtitle->setText(lang(subtitleKey(slot())));
    _txtSubtitle->setTouchable(false);
    addChild(_txtSubtitle);
}

// The frame and the picture in it answer one press: the game is played.
void CrossPromotionPanel::createPicture() {
    _framed = std::make_shared<platform::Sprite>();
    // The frame is optional. Without its texture the picture stands alone in _framed and still
    // takes the press.
    if (platform::TexturePtr frame = textureOf(FRAME_TEXTURE)) {
        // The grid rectangle from the layout marks the part that stretches, so the frame can be
        // resized while its corners keep their shape.
        auto grid = std::make_shared<platform::Scale9Textures>(
            frame, LayoutManager::askRectangle(key("pictureFrame.grid")));
        auto support = std::make_shared<platform::Scale9Image>(grid);
        LayoutManager::apply(support.get(), key("pictureFrame"));
        _framed->addChild(support);
    }
    const float width = number(key("picture.width")), height = number(key("picture.height"));
    // Stands in the frame at the picture's size until the picture arrives.
    _picture = std::make_shared<platform::Image>(platform::Texture::empty(width, height));
    _picture->setX(number(key("picture.x")));
    _picture->setY(number(key("picture.y")));
    _picture->setWidth(width);
    _picture->setHeight(height);
    _framed->addChild(_picture);
    _framed->setUseHandCursor(true);
    _framed->addEventListener(platform::TouchEvent::TOUCH, this, &CrossPromotionPanel::onPictureTouch);
    addChild(_framed);
    // Comes last because the model is given _picture, which must exist by then. step() passes the
    // same image again, so changing games reuses it and does not add another child.
    _gameName = Context::crossPromotionModel().getPromoGame(slot(), _picture);
}

void CrossPromotionPanel::createArrows() {
    // When this is false both arrow pointers stay null, and their accessors return null too.
    if (!Context::crossPromotionModel().hasPromoGames(slot(), true))
        return;
    _leftArrow = createArrow(-1);
    _rightArrow = createArrow(1);
}

// The one arrow picture points right; the left arrow is its mirror image,
// standing where its layout puts it.
std::shared_ptr<Button> CrossPromotionPanel::createArrow(int direction) {
    // The direction is captured by value, so each arrow keeps its own -1 or 1 for step().
    auto arrow = Button::createButton(textureOf(ARROW_TEXTURE),
                                      [this, direction](const Button::Arguments&) { step(direction); });
    LayoutManager::apply(arrow.get(), key(direction < 0 ? "leftArrow" : "rightArrow"));
    if (direction < 0) {
        // Flipping turns the image over its x position, so it has to be moved right by its own
        // width. With the origin at the left edge, x 20 and width 60, the flipped arrow would
        // cover -40 to 20; at x 80 it covers 20 to 80 as laid out. The layout is applied first,
        // because both lines work on the scale and position it sets.
        arrow->setScaleX(-arrow->scaleX());
        arrow->setX(arrow->x() + arrow->width());
    }
    addChild(arrow);
    return arrow;
}

void CrossPromotionPanel::createPlayButton() {
    // The flag is read while the panel is being built, so changing it affects only panels created
    // afterwards.
    if (!ENABLE_PLAY_BUTTON)
        return;
    auto style = std::make_shared<TextStyle>(LayoutManager::askStyle(key("playButton.label")));
    _playButton = Button::createButton(
        textureOf(PLAY_TEXTURE), [this](const Button::Arguments&) { play(); }, lang("button_play"), style);
    LayoutManager::apply(_playButton.get(), key("playButton"));
    addChild(_playButton);
}

// The puffs peek over the frame and the picture.
void CrossPromotionPanel::onPictureTouch(platform::Event& event) {
    // The cast holds because this handler is registered for TouchEvent::TOUCH only.
    auto& touch = static_cast<platform::TouchEvent&>(event);
    // Only the start of a touch counts; its later movement and release do not call play() again.
    if (touch.getTouch(*_framed, platform::TouchPhase::Began))
        play();
}

void CrossPromotionPanel::play() {
    // The model is given the slot, not _gameName, so the game that opens is the one the model
    // holds as current for that slot.
    Context::crossPromotionModel().gotoPromoGame(slot());
    close();
}

void CrossPromotionPanel::step(int direction) {
    _gameName = Context::crossPromotionModel().getNextGame(slot(), _picture, direction);
}

void CrossPromotionPanel::dispose() {
    // _framed is null if the children were not created or dispose() has already run. The listener
    // is removed while the sprite is still held, since the handler dereferences _framed.
    if (_framed)
        _framed->removeEventListener(platform::TouchEvent::TOUCH, this, &CrossPromotionPanel::onPictureTouch);
    _txtSubtitle.reset();
    _framed.reset();
    _picture.reset();
    _leftArrow.reset();
    _rightArrow.reset();
    _playButton.reset();
    Panel::dispose();
}

}  // namespace dromly
