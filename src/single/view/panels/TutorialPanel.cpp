/*
 * Builds the tutorial overlay from one step's record: a dark texture with bubbles erased from it,
 * then a text panel, an arrow and a skip button. The steps share the record and rewrite parts of
 * it, so the later ones read prepared bubbles and a completed panel size. Closing is only
 * requested, through an event on the context's dispatcher. Disposal undoes what reaches outside
 * the overlay: the scheduled replay of the character and the close icon's place in the stage's
 * juggler.
 */
#include "single/view/panels/TutorialPanel.h"

#include <algorithm>

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/ui/Button.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/ValueConvert.h"
#include "core/utils/ViewUtil.h"
#include "core/vos/TextStyle.h"
#include "platform/anim/GAFClip.h"
#include "platform/clock/Clock.h"
#include "platform/display/BlurFilter.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Quad.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/Scale9Textures.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "single/Context.h"
#include "single/controller/AutoPopController.h"
#include "single/events/TutorialEvent.h"
#include "single/model/TutorialGeometry.h"
#include "single/model/TutorialsModel.h"
#include "single/view/panels/TutorialScreen.h"

namespace dromly {

namespace {

using platform::Value;

std::string key(const std::string& part) {
    return TutorialPanel::LAYOUT_KEY + "." + part;
}

// Logs a missing texture and returns null, so a caller checks the result before building an image
// on it.
platform::TexturePtr textureOf(const std::string& name) {
    platform::TexturePtr texture = Context::assetsManager().getTexture(name);
    if (!texture)
        LogUtil::log(TutorialPanel::LAYOUT_KEY, "missing texture", name);
    return texture;
}

// Reads a number below this panel's layout key; an absent or non-numeric entry gives the fallback.
double layoutNumber(const std::string& name, double otherwise) {
    const Value* value = LayoutManager::ask(key(name));
    return value && value->is_number() ? value->get<double>() : otherwise;
}

bool flag(const Value& record, const char* name) {
    return ValueConvert::truthy(ObjectUtil::member(record, name));
}

}  // namespace

// Three sources in order: the panel's own values, the support's layout, then the constants. A
// value that is not truthy counts as missing. A panel with width 300 and no height keeps its 300
// and takes the height from the layout, or 159.6 when the layout has none.
void TutorialPanel::fillSupportSize(Value& panel) {
    if (!panel.is_object())
        panel = Value::object();
    const Value* support = LayoutManager::ask(key("support"));
    if (support && support->is_object())
        for (const auto& [name, value] : support->items())
            if (!ValueConvert::truthy(ObjectUtil::member(panel, name.c_str())))
                panel[name] = value;
    for (auto [name, size] : {std::pair{"width", SUPPORT_WIDTH}, std::pair{"height", SUPPORT_HEIGHT}})
        if (!ValueConvert::truthy(ObjectUtil::member(panel, name)))
            panel[name] = size;
}

// With a support of 159.6, a text 100 high needs 140 and leaves it unchanged, while a text 150
// high makes it 190.
float TutorialPanel::supportHeightFor(float textHeight, float supportHeight) {
    return textHeight + TEXT_ROOM > supportHeight ? textHeight + TEXT_ROOM : supportHeight;
}

// The order matters. The texture must exist before bubbles are cut from it, the bubbles must be in
// their final place before the text panel and the arrow are set beside them, and the text panel
// must exist before a directed arrow pushes it aside. A forced step gets no touch listener, so
// touching the overlay does not close it.
void TutorialPanel::createChildren() {
    _record = initObj.is_object() ? initObj : Value::object();
    createScreen();
    prepareBubbles();
    if (ObjectUtil::member(_record, "text").is_string())
        createTextPanel();
    createArrow();
    createSkipButton();
    if (ObjectUtil::member(_record, "type") != TutorialVO::FORCED_CLICK_TUTORIAL)
        addEventListener(platform::TouchEvent::TOUCH, this, &TutorialPanel::onTouch);
    announceContentReady();
    AutoPopController::clearPendingEvents();
}

// The dark layer is drawn once, with its bubbles cut out, into one texture
// of the stage's size; nothing of it is drawn again per frame.
void TutorialPanel::createScreen() {
    // A stage side of 0 still gives a texture one unit wide or high.
    const auto width = static_cast<float>(std::max(AlignUtil::STAGE_WIDTH, 1));
    const auto height = static_cast<float>(std::max(AlignUtil::STAGE_HEIGHT, 1));
    _texture = platform::RenderTexture::create(width, height, 1);
    platform::Quad dark(width, height, 0x000000);
    // With an alpha of 0 the layer is still created and added, because the screen's hit test goes
    // by bounds and bubbles rather than by what was drawn.
    dark.setAlpha(flag(_record, "invisibleBubble") ? 0
                                                   : static_cast<float>(layoutNumber("overlay.alpha", 0.7)));
    _texture->draw(dark);
    _screen = std::make_shared<TutorialScreen>(_texture);
    addChild(_screen);
}

// Turns both bubble lists into final shapes, hands the touch list to the screen and erases the
// visible ones. Without a list of visible bubbles it stops at once: nothing is cut and the screen
// keeps its empty touch list.
void TutorialPanel::prepareBubbles() {
    if (!_record["bubbles"].is_array())
        return;
    TutorialsModel& tutorials = Context::tutorialsModel();
    for (const char* list : {"bubbles", "touchBubbles"}) {
        Value& bubbles = _record[list];
        if (!bubbles.is_array())
            continue;
        // Each list is rebuilt and then swapped in. A bubble whose processing gives no object is
        // dropped, so the code after this can take every entry as an object. The board transform
        // works on the processed shape, so it comes second.
        Value prepared = Value::array();
        for (const Value& bubble : bubbles) {
            Value shape = TutorialGeometry::processBubble(bubble);
            if (flag(_record, "boardBubble"))
                shape = tutorials.transformBoardBubble(shape);
            if (shape.is_object())
                prepared.push_back(std::move(shape));
        }
        bubbles = std::move(prepared);
    }
    // The game's steps measure their bubbles from the object they show (the
    // map, the level start panel), which stands where the stage's size puts
    // it in the browser's page too: unmoved, those bubbles would lie off it.
    tutorials.offsetBubble(_record);
    // The screen receives its own value, so this has to follow the offset above, or touches and
    // cut-outs would not match. For a step that is not forced it gets none: the screen then takes
    // touches inside the bubbles as well, and the panel's listener can close on them.
    const bool forced = ObjectUtil::member(_record, "type") == TutorialVO::FORCED_CLICK_TUTORIAL;
    _screen->setBubbles(forced ? ObjectUtil::member(_record, "touchBubbles") : Value());
    for (const Value& bubble : _record["bubbles"])
        cutBubble(bubble);
}

// A white shape in erase mode through a light blur: clear inside, a soft rim.
void TutorialPanel::cutBubble(const Value& bubble) {
    // A bubble without a positive width and height has nothing to cut.
    const platform::Rectangle area = TutorialGeometry::rectangleOf(bubble);
    if (area.width <= 0 || area.height <= 0)
        return;
    // A type other than ellipse or round rectangle, or a texture that is missing, ends in the
    // plain white quad below, so the bubble is still cut out.
    const Value& type = ObjectUtil::member(bubble, "type");
    std::shared_ptr<platform::DisplayObject> shape;
    if (type == TutorialGeometry::TUTORIAL_BUBBLE_ELLIPSE) {
        if (platform::TexturePtr disc = textureOf(ELLIPSE_TEXTURE))
            shape = std::make_shared<platform::Image>(disc);
    } else if (type == TutorialGeometry::TUTORIAL_BUBBLE_ROUND_RECT) {
        if (platform::TexturePtr corner = textureOf(ROUND_RECT_TEXTURE)) {
            double radius = ValueConvert::toNumber(ObjectUtil::member(bubble, "rectRadius"));
            if (radius <= 0)
                radius = DEFAULT_RECT_RADIUS;
            // The picture's corners are drawn for the default radius.
            const auto inset = static_cast<float>(std::clamp(radius, 1.0, 32.0));
            // The inset is the unstretched corner, held between 1 and 32. With radius 8, a picture
            // 32 wide leaves a middle of 32 - 16 = 16 to stretch; the middle is never less than 1,
            // even when the corners take up the whole picture.
            const float side = corner->width();
            auto slices = std::make_shared<platform::Scale9Textures>(
                corner, platform::Rectangle(inset, inset, std::max(side - 2 * inset, 1.f),
                                            std::max(side - 2 * inset, 1.f)));
            shape = std::make_shared<platform::Scale9Image>(slices);
        }
    }
    if (!shape)
        shape = std::make_shared<platform::Quad>(area.width, area.height, 0xffffff);
    shape->setX(area.x);
    shape->setY(area.y);
    shape->setWidth(area.width);
    shape->setHeight(area.height);
    shape->setBlendMode(platform::BlendMode::Erase);
    shape->setFilter(std::make_shared<platform::BlurFilter>(RIM_BLUR, RIM_BLUR));
    // Drawn into the texture here and now; the shape is a local object and is not added to the
    // display list.
    _texture->draw(*shape);
}

// The height follows from the text: fix the text's width, set the string, measure it, grow the
// support, then centre the text in it. The parts that depend on the final height come after that.
void TutorialPanel::createTextPanel() {
    Value panel = TutorialGeometry::processPanel(ObjectUtil::member(_record, "panel"));
    fillSupportSize(panel);
    // Stored back because the placement reads the panel from the record.
    _record["panel"] = panel;
    _textPanel = std::make_shared<platform::Sprite>();
    auto supportWidth = static_cast<float>(ValueConvert::toNumber(panel["width"]));
    float supportHeight = SUPPORT_HEIGHT;
    if (platform::TexturePtr texture = textureOf(SUPPORT_TEXTURE)) {
        auto slices = std::make_shared<platform::Scale9Textures>(
            texture, LayoutManager::askRectangle(key("support.grid")));
        _support = std::make_shared<platform::Scale9Image>(slices);
        _support->setWidth(supportWidth);
        _support->setHeight(supportHeight);
        _textPanel->addChild(_support);
    }
    if (platform::TexturePtr head = textureOf(HEAD_TEXTURE)) {
        auto image = std::make_shared<platform::Image>(head);
        AlignUtil::fit(LayoutManager::askRectangle(key("tutorialHead")), image.get());
        _textPanel->addChild(image);
    }
    TextStyle style = LayoutManager::askStyle(key("txtTutorial"));
    auto text = ViewUtil::createTextFieldFromStyle(style);
    text->setAutoScale(false);
    text->setAutoSize(platform::TextFieldAutoSize::VERTICAL);
    // The field grows only vertically, so its width must be set before the height is measured.
    // With the text at x 100, a support 399 wide and no right padding, it is 399 - 100 - 5 = 294.
    text->setWidth(supportWidth - text->x() -
                   static_cast<float>(layoutNumber("txtTutorial.paddingRight", 0)) - 5);
    LangManager::Arguments arguments;
    for (const Value& argument : ObjectUtil::member(_record, "textParams"))
        arguments.push_back(argument);
    text->setText(Context::langManager().getLang(_record["text"].get<std::string>(), arguments));
    text->setTouchable(false);
    const float textHeight = text->height();
    // A text 150 high gives a support of 190 and a text y of (190 - 150) / 2 = 20.
    supportHeight = supportHeightFor(textHeight, supportHeight);
    if (_support)
        _support->setHeight(supportHeight);
    text->setY((supportHeight - textHeight) / 2);
    _textPanel->addChild(text);
    createCharacter();
    // Created after the support has its final height, since the icon is placed from the support's
    // lower edge.
    if (ObjectUtil::member(_record, "type") != TutorialVO::FORCED_CLICK_TUTORIAL)
        createCloseIcon();
    addChild(_textPanel);
    placeTextPanel();
}

// A non-empty icon name in the record replaces the animated character. The choice holds even if
// that texture is missing: the place then stays empty and the clip is not used instead.
void TutorialPanel::createCharacter() {
    const platform::Rectangle place = LayoutManager::askRectangle(key("character"));
    const Value& icon = ObjectUtil::member(_record, "icon");
    if (icon.is_string() && !icon.get<std::string>().empty()) {
        if (platform::TexturePtr texture = textureOf(icon.get<std::string>())) {
            auto image = std::make_shared<platform::Image>(texture);
            AlignUtil::fit(place, image.get());
            _textPanel->addChild(image);
        }
        return;
    }
    _character = Context::assetsManager().createGAFAnimation(CHARACTER_CLIP, CHARACTER_BUNDLE);
    if (!_character) {
        LogUtil::log(LAYOUT_KEY, "missing clip", CHARACTER_CLIP, CHARACTER_BUNDLE);
        return;
    }
    _character->setTouchable(false);
    AlignUtil::fit(place, _character.get());
    _textPanel->addChild(_character);
    replayCharacter();
}

// Played from its first frame now and again every few seconds while the
// overlay lasts; the chain lapses with the overlay.
void TutorialPanel::replayCharacter() {
    if (!_character)
        return;
    _character->setLoop(false);
    _character->gotoAndPlay(0);
    // Each run books the next one, 10 * 1000 = 10000 milliseconds ahead with the default delay.
    // The handle is kept so that dispose can cancel the pending call.
    if (CHARACTER_ANIMATION_DELAY > 0)
        _replay = Context::clock().callLater(
            CHARACTER_ANIMATION_DELAY * 1000, [this] { replayCharacter(); }, lifetime());
}

void TutorialPanel::createCloseIcon() {
    std::vector<platform::TexturePtr> frames = Context::assetsManager().getTextures(CLOSE_ICON_PREFIX);
    if (frames.empty()) {
        LogUtil::log(LAYOUT_KEY, "missing texture", CLOSE_ICON_PREFIX);
        return;
    }
    _closeIcon = std::make_shared<platform::MovieClip>(frames, static_cast<float>(DEFAULT_CLOSE_ICON_FPS));
    _closeIcon->setLoop(true);
    _closeIcon->setTouchable(false);
    // Without a support image the constants stand in for its size.
    const float supportWidth = _support ? _support->width() : SUPPORT_WIDTH;
    const float supportBottom = _support ? _support->height() : SUPPORT_HEIGHT;
    _closeIcon->setX((supportWidth - _closeIcon->width()) / 2);
    // The icon's lower edge ends 70 below the support: with a support of 159.6 and an icon 50
    // high, y is 159.6 + 70 - 50 = 179.6.
    _closeIcon->setY(supportBottom + CLOSE_ICON_DROP - _closeIcon->height());
    _textPanel->addChild(_closeIcon);
    // Remembered so that dispose can take the clip out of the same stage's juggler.
    _iconStage = Context::sharedStage();
    Context::stage().juggler().add(_closeIcon);
    _closeIcon->play();
}

// The first case that fits wins: the booster helper at the bottom centre, an explicit position, a
// place around the bubbles, the middle of the stage. An explicit position needs both coordinates
// to differ from 0, so x 200 with y 0 moves on to the bubbles.
void TutorialPanel::placeTextPanel() {
    const Value& panel = _record["panel"];
    const double x = ValueConvert::toNumber(ObjectUtil::member(panel, "x"));
    const double y = ValueConvert::toNumber(ObjectUtil::member(panel, "y"));
    const Value& bubbles = ObjectUtil::member(_record, "bubbles");
    if (flag(_record, "boosterHelperPanel")) {
        _textPanel->setScale(1);
        AlignUtil::centerBottom(AlignUtil::stageRect(), _textPanel.get());
    } else if (x != 0 && y != 0) {
        AlignUtil::position(_textPanel.get(), x, y);
    } else if (bubbles.is_array() && !bubbles.empty()) {
        AlignUtil::placeAround(TutorialGeometry::getBubblesBoundingBox(bubbles), _textPanel.get(),
                               DEFAULT_PANEL_OFFSETS);
        AlignUtil::keepOnScreen(_textPanel.get(), {10, 10});
    } else {
        AlignUtil::centerMiddle(AlignUtil::stageRect(), _textPanel.get(),
                                ViewUtil::toPoint(&ObjectUtil::member(panel, "offsets")));
    }
}

// An arrow with a direction gets its data from the box around all bubbles; one without keeps its
// own position and rotation. No arrow object or no texture means no arrow, and the text panel
// stays where it was.
void TutorialPanel::createArrow() {
    Value arrow = TutorialGeometry::processArrow(ObjectUtil::member(_record, "arrow"));
    if (!arrow.is_object())
        return;
    const bool directed = ObjectUtil::member(arrow, "direction").is_string();
    if (directed)
        arrow = TutorialGeometry::determineArrowByDirection(
            arrow, TutorialGeometry::getBubblesBoundingBox(ObjectUtil::member(_record, "bubbles")));
    platform::TexturePtr texture = textureOf(ARROW_TEXTURE);
    if (!texture)
        return;
    const double rotation = ValueConvert::toNumber(ObjectUtil::member(arrow, "rotation"));
    const platform::Point point = ViewUtil::toPoint(&arrow);
    _arrow = ViewUtil::showArrow(texture, point, rotation);
    addChild(_arrow);
    // The text panel was placed with no regard to the arrow, so it is moved along the arrow's
    // direction to make room. The height is measured in the overlay's coordinates, so it includes
    // the arrow's rotation.
    if (directed && _textPanel) {
        const platform::Point shift =
            TutorialGeometry::panelShiftAlongArrow(rotation, _arrow->getBounds(this).height);
        _textPanel->setX(_textPanel->x() + shift.x);
        _textPanel->setY(_textPanel->y() + shift.y);
    }
}

// Only for records that ask for it. A click sends the same close request as a touch on a step that
// is not forced.
void TutorialPanel::createSkipButton() {
    if (!flag(_record, "skipButton"))
        return;
    auto style = std::make_shared<TextStyle>(LayoutManager::askStyle(key("skipButton.label")));
    _skipButton = Button::createButton(
        textureOf(SKIP_TEXTURE), [](const Button::Arguments&) { requestClose(); },
        Context::langManager().getLang("button_skipTutorial"), style);
    AlignUtil::rightBottom(AlignUtil::stageRect(), _skipButton.get(),
                           LayoutManager::askPoint(key("skipButton.buttonOffset")));
    addChild(_skipButton);
}

void TutorialPanel::onTouch(platform::TouchEvent& event) {
    // Only the start of a touch counts, so its later moves and its release send no further
    // requests.
    if (event.getTouch(*this, platform::TouchPhase::Began))
        requestClose();
}

void TutorialPanel::requestClose() {
    TutorialEvent close(TutorialEvent::CLOSE_TUTORIAL);
    Context::dispatcher()->dispatchEvent(close);
}

// False once the overlay is disposed, as the screen is gone by then.
bool TutorialPanel::isInBubble(const platform::Point& point) const {
    return _screen && _screen->isInBubble(point);
}

// The replay is cancelled first so that it cannot run on a released character. The close icon
// leaves the juggler only if its stage still exists. The texture goes last, after the base class
// has finished, because the screen was built on it.
void TutorialPanel::dispose() {
    _replay.cancel();
    if (_closeIcon) {
        if (const std::shared_ptr<platform::Stage> stage = _iconStage.lock())
            stage->juggler().remove(_closeIcon.get());
        _closeIcon->stop();
    }
    if (_character)
        _character->stop();
    _closeIcon.reset();
    _character.reset();
    _arrow.reset();
    _skipButton.reset();
    _support.reset();
    _textPanel.reset();
    _screen.reset();
    Panel::dispose();
    _texture.reset();
}

}  // namespace dromly
