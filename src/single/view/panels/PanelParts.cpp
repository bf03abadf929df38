/*
 * Provides the building blocks that panels share: making pictures, texts, buttons and lists from
 * layout entries, placing and animating them, and reading loose input. Most makers look up the
 * texture, apply the layout and add the result to the parent; a missing texture is logged, and a
 * picture then comes back as null for the caller to test. The other helpers work on objects the
 * caller already owns. The last one fits a whole panel above the friends' strip.
 */
#include "single/view/panels/PanelParts.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/ui/Panel.h"
#include "core/ui/ScrollContainer.h"
#include "core/utils/LogUtil.h"
#include "core/utils/StringUtil.h"
#include "core/utils/ViewUtil.h"
#include "platform/clock/Timer.h"
#include "platform/display/Scale3Textures.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/Scale9Textures.h"
#include "platform/tween/DisplayProperty.h"
#include "platform/tween/Timeline.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/view/alerts/ServerErrorAlert.h"
#include "single/view/components/HighScores.h"
#include "single/view/screens/MapScreen.h"

namespace dromly {

namespace {

// These place the row of stars; each star also adds its own width to the gap.
constexpr float STAR_LEFT = 10;
constexpr float STAR_TOP = 5;
constexpr float STAR_GAP = 30;
// The big middle star rises out of the row.
constexpr float BIG_STAR_SHIFT_X = -32;
constexpr float BIG_STAR_SHIFT_Y = -30;
// The length of the fade alone; the scale steps of popIn bring their own times.
constexpr double APPEAR_SECONDS = 0.1;
const std::string FB_LOGO = "f_logo";
const std::string SCROLL_THUMB = "panels/scrollerPointer";
const std::string SCROLL_THUMB_REGIONS = "ScrollBarPointer";
const platform::Point FB_LOGO_OFFSET{20, 0};
constexpr double FB_LOGO_SCALE = 0.6;
constexpr float CURRENCY_SYMBOL_RAISE = 22;

}  // namespace

// Logs a missing texture under the name of the asking panel and returns null, so callers need not
// log it again.
platform::TexturePtr PanelParts::texture(const std::string& name, const std::string& who) {
    platform::TexturePtr found = Context::assetsManager().getTexture(name);
    if (!found)
        LogUtil::log(who, "missing texture", name);
    return found;
}

// Adds nothing to the parent when the texture is missing. Parts lie in the order in which they are
// made, so a later picture covers an earlier one.
platform::ImagePtr PanelParts::image(platform::DisplayObjectContainer& parent, const std::string& textureName,
                                     const std::string& layoutKey, const std::string& who) {
    platform::TexturePtr picture = texture(textureName, who);
    if (!picture)
        return nullptr;
    auto made = std::make_shared<platform::Image>(picture);
    LayoutManager::apply(made.get(), layoutKey);
    parent.addChild(made);
    return made;
}

platform::DisplayObjectPtr PanelParts::slicedImage(platform::DisplayObjectContainer& parent,
                                                   const std::string& textureName,
                                                   const std::string& layoutKey, const std::string& who) {
    platform::TexturePtr picture = texture(textureName, who);
    if (!picture)
        return nullptr;
    platform::DisplayObjectPtr made;
    // The layout decides the kind of picture: with a ".grid" entry the texture is cut in nine, so
    // its corners keep their shape when stretched; without one it is a plain image.
    if (LayoutManager::has(layoutKey + ".grid"))
        made = std::make_shared<platform::Scale9Image>(std::make_shared<platform::Scale9Textures>(
            picture, LayoutManager::askRectangle(layoutKey + ".grid")));
    else
        made = std::make_shared<platform::Image>(picture);
    // Applied after the choice, so that a size in the layout works on either kind.
    LayoutManager::apply(made.get(), layoutKey);
    made->setTouchable(false);
    parent.addChild(made);
    return made;
}

// Covers the letters, not the whole field: a text at x 100 whose letters begin at 12 and are 60
// wide gets a line from 112 to 172. The bounds are relative to the field, hence the sums. Call it
// again if the text changes.
void PanelParts::strikeThrough(platform::DisplayObject& line, const platform::TextField& text) {
    const platform::Rectangle letters = text.textBounds();
    line.setX(text.x() + letters.x);
    line.setY(text.y() + letters.y);
    line.setWidth(letters.width);
    line.setHeight(letters.height);
    line.setTouchable(false);
}

std::shared_ptr<platform::TextField> PanelParts::text(platform::DisplayObjectContainer& parent,
                                                      const std::string& styleKey,
                                                      const std::string& content) {
    auto field = ViewUtil::createTextFieldFromStyle(LayoutManager::askStyle(styleKey));
    field->setText(content);
    field->setTouchable(false);
    parent.addChild(field);
    return field;
}

ButtonPtr PanelParts::button(platform::DisplayObjectContainer& parent, const std::string& textureName,
                             const std::string& label, const std::string& layoutKey,
                             std::function<void()> action, const std::string& who) {
    // The label's style sits under the button's own key, as ".label".
    auto style = std::make_shared<TextStyle>(LayoutManager::askStyle(layoutKey + ".label"));
    // Unlike the pictures, a button is asked for even when its texture is missing, and the null
    // texture is passed on. Callers use the result without a test.
    ButtonPtr made = Button::createButton(
        texture(textureName, who), [action = std::move(action)](const Button::Arguments&) { action(); },
        label, style);
    LayoutManager::apply(made.get(), layoutKey);
    parent.addChild(made);
    return made;
}

std::shared_ptr<ScrollContainer> PanelParts::scrollList(const platform::Rectangle& window,
                                                        const std::string& who) {
    auto list = std::make_shared<ScrollContainer>(window.width, window.height);
    list->setX(window.x);
    list->setY(window.y);
    const platform::Value* regions = LayoutManager::ask(SCROLL_THUMB_REGIONS);
    platform::TexturePtr thumb = texture(SCROLL_THUMB, who);
    // The thumb needs both the texture and exactly two numbers from the layout. The array is
    // checked before its entries are read; if anything is lacking, the list is still returned,
    // without these thumb textures.
    if (thumb && regions && regions->is_array() && regions->size() == 2 && (*regions)[0].is_number() &&
        (*regions)[1].is_number())
        list->setThumbTextures(std::make_shared<platform::Scale3Textures>(
            thumb, (*regions)[0].get<float>(), (*regions)[1].get<float>(),
            platform::Scale3Textures::Direction::Vertical));
    else
        LogUtil::log(who, "no thumb for the list: texture or", SCROLL_THUMB_REGIONS, "missing");
    return list;
}

// Moves a part placed in the panel's coordinates into the button's: a part at x 230 over a button
// at 200 lands at 30. Both must be placed in the same parent beforehand, and the button must
// already have its final position.
void PanelParts::carryInto(Button& button, const platform::DisplayObjectPtr& part) {
    part->setX(part->x() - button.x());
    part->setY(part->y() - button.y());
    part->setTouchable(false);
    button.container()->addChild(part);
}

void PanelParts::dressFacebookButton(Button& button, const std::string& symbolKey, const std::string& who) {
    // Asked of the assets directly, so a missing logo is passed over without a log entry.
    if (platform::TexturePtr logo = Context::assetsManager().getTexture(FB_LOGO)) {
        platform::ImagePtr icon = Button::addIcon(button, logo, "alignLeft-alignMiddle", FB_LOGO_OFFSET);
        icon->setScale(FB_LOGO_SCALE);
        // Placed at its full size: shrunk, it is put back in the middle.
        icon->setY((button.height() - icon->height()) / 2 + FB_LOGO_OFFSET.y);
    }
    platform::TexturePtr symbol = texture("fbCurrencySymbol", who);
    if (!symbol)
        return;
    auto image = std::make_shared<platform::Image>(symbol);
    LayoutManager::apply(image.get(), symbolKey);
    // Raised while still in the panel's coordinates; carryInto then makes the place relative to
    // the button.
    image->setY(image->y() - CURRENCY_SYMBOL_RAISE);
    carryInto(button, image);
}

void PanelParts::connectSocialNetwork(Panel& panel) {
    // Offline, only the alert opens: the panel stays and no login is tried.
    if (!Context::isOnline())
        return ServerErrorAlert::openOffline();
    // Set before the login is asked for, so that it already holds whenever the answer comes.
    MapScreen::forceCreateChildren = true;
    Context::callsMap().loginUser();
    panel.close();
}

void PanelParts::raiseDecorations(Panel& panel) {
    if (!panel.decorations())
        return;
    // Removing and adding again puts a decoration on top of the panel's other parts. The
    // collection keeps its own pointer, so the image outlives the moment without a parent.
    for (const auto& [name, image] : *panel.decorations())
        if (image) {
            panel.removeChild(image.get());
            panel.addChild(image);
        }
}

void PanelParts::pairButtons(Button& other, Button& video, const Panel& panel, const std::string& otherKey) {
    // A button that stands alone goes back to its layout position, which undoes an earlier
    // pairing. Only x is touched.
    if (!video.visible() || !panel.support()) {
        other.setX(LayoutManager::askPoint(otherKey).x);
        return;
    }
    const float half = panel.support()->width() / 2;
    // On a support 600 wide, two buttons of 200 give 400 here, so they stand at 100 less the gap
    // and 300 plus the gap: twice PAIR_GAP lies between them around the middle.
    const float both = std::floor(other.width()) + std::floor(video.width());
    other.setX(half - both / 2 - PAIR_GAP);
    video.setX(half + PAIR_GAP);
}

void PanelParts::fitInto(platform::DisplayObject& picture, const platform::Rectangle& holder, bool enlarge,
                         double factor) {
    // Measured at scale 1, so that fitting the same picture again does not build on the earlier
    // result.
    picture.setScale(1);
    const float width = picture.width();
    const float height = picture.height();
    // An empty picture would lead to a division by zero; it keeps scale 1 and its place.
    if (width <= 0 || height <= 0)
        return;
    // The tighter side decides: a 200 by 100 picture in a 300 by 300 holder gives 1.5, times the
    // factor. Without enlarging, the cap comes after the factor, so the result never exceeds 1.
    double scale = std::min(holder.width / width, holder.height / height) * factor;
    if (!enlarge)
        scale = std::min(scale, 1.0);
    picture.setScale(static_cast<float>(scale));
    // The width now includes the new scale, so the centring must follow the scaling.
    picture.setX(holder.x + (holder.width - picture.width()) / 2);
    picture.setY(holder.y + (holder.height - picture.height()) / 2);
}

std::string PanelParts::starTexture(int index, bool filled) {
    const std::string kind = filled ? "fullStar" : "emptyStar";
    // Index 1 is the middle star: filled, it is "fullStarBig".
    return index == 1 ? kind + "Big" : kind;
}

platform::ImagePtr PanelParts::star(platform::DisplayObjectContainer& row, int index, bool filled,
                                    const std::string& who) {
    platform::TexturePtr picture = texture(starTexture(index, filled), who);
    if (!picture)
        return nullptr;
    auto made = std::make_shared<platform::Image>(picture);
    // Uses the star's own width: stars 40 wide stand at 10 and 150 for the indexes 0 and 2. A
    // middle star 60 wide comes to 100, then moves to 68 and up to -25.
    made->setX(STAR_LEFT + static_cast<float>(index) * (made->width() + STAR_GAP));
    made->setY(STAR_TOP);
    if (index == 1) {
        made->setX(made->x() + BIG_STAR_SHIFT_X);
        made->setY(made->y() + BIG_STAR_SHIFT_Y);
    }
    made->setTouchable(false);
    row.addChild(made);
    return made;
}

// Hides the object, then fades it in and runs the scale steps in the order given, with the
// callback last. The object is transparent from the moment of the call, so it stays unseen during
// the delay. It is left at the scale of the last step.
void PanelParts::popIn(platform::DisplayObject& object, const platform::LifetimeRef& owner, double startScale,
                       double delay, const std::vector<ScaleStep>& steps, std::function<void()> onEnd) {
    using DP = platform::DisplayProperty;
    // Grown about its own middle, without moving.
    const float middleX = object.x() + object.width() / 2;
    // The middle is measured before the pivot and the scale change, as both affect what position
    // and size mean.
    const float middleY = object.y() + object.height() / 2;
    object.alignPivot();
    object.setX(middleX);
    object.setY(middleY);
    object.setAlpha(0);
    object.setScale(static_cast<float>(startScale));
    platform::TweenVars vars;
    vars.owner = owner;
    auto timeline = Context::tweener().timeline(vars);
    platform::TweenVars appear;
    // The delay is given to the fade alone, the first entry of the timeline.
    appear.delay = delay;
    timeline->to(&object, APPEAR_SECONDS, {DP::alpha(object, 1)}, appear);
    for (const auto& [scale, seconds] : steps)
        timeline->to(&object, seconds, {DP::scaleX(object, scale), DP::scaleY(object, scale)});
    if (onEnd)
        timeline->call(std::move(onEnd));
}

std::string PanelParts::inputText(const platform::Value& initObj, const char* name) {
    if (!initObj.is_object() || !initObj.contains(name))
        return "";
    const platform::Value& value = initObj[name];
    // A string is returned without quotes and a number as its written form, so 42 becomes "42".
    // Any other type gives an empty text, as does a missing entry.
    return value.is_string() ? value.get<std::string>() : value.is_number() ? value.dump() : "";
}

// An entry of the wrong type is treated like a missing one and gives the fallback.
double PanelParts::number(const std::string& layoutKey, double fallback) {
    const platform::Value* found = LayoutManager::ask(layoutKey);
    return found && found->is_number() ? found->get<double>() : fallback;
}

std::shared_ptr<platform::Timer> PanelParts::timeout(double seconds, std::function<void()> onEnd,
                                                     const platform::LifetimeRef& owner) {
    // NaN needs its own test, since comparing it with 0 is false. A null result means that no
    // countdown runs, so callers must check it.
    if (std::isnan(seconds) || seconds <= 0)
        return nullptr;
    // Seconds become milliseconds, and the 1 asks for a single tick: 2.5 gives one tick after
    // 2500.
    auto timer = std::make_shared<platform::Timer>(Context::clock(), seconds * 1000, 1);
    timer->onTick().add(std::move(onEnd), owner);
    timer->start();
    return timer;
}

std::string PanelParts::digits(int64_t number) {
    return StringUtil::wholeNumberWithSeparators(number, Context::langManager().digitSeparator());
}

// Docks the strip at the bottom of the screen, then shrinks and moves the panel if its body
// reaches into the strip. A panel that already ends above it is left alone.
void PanelParts::dockStripClear(Panel& panel, HighScores& strip) {
    strip.widenAcrossScreen(panel.scaleX());
    strip.dockToScreenBottom();
    platform::DisplayObject* body = panel.support();
    platform::Image* friends = strip.getSupport();
    if (!body || !friends)
        return;
    const platform::Rectangle before = body->getBounds(nullptr);
    // The lowest line the body may reach, one gap above the strip's top.
    const float room = friends->getBounds(nullptr).y - STRIP_GAP;
    if (before.bottom() <= room)
        return;
    // One more gap is kept free at the top. With a gap of 10 and a strip starting at 500, room is
    // 490, and a body 600 high shrinks by 480 / 600 = 0.8. A body that is merely too low keeps its
    // scale and is only moved.
    const float factor = std::min(1.f, (room - STRIP_GAP) / before.height);
    panel.setScale(panel.scaleX() * factor);
    const platform::Rectangle after = body->getBounds(nullptr);
    // Keeps the body's middle where it was across the screen, since scaling may have shifted it.
    panel.setX(std::round(panel.x() + before.x + before.width / 2 - (after.x + after.width / 2)));
    // Centres the body in the room, but at least one gap from the top: the body of 480 from above
    // would start at 5, so it starts at 10 and ends at 490.
    panel.setY(std::round(panel.y() + std::max(STRIP_GAP, (room - after.height) / 2) - after.y));
    // The first docking was worked out with the old scale and place of the panel, so it is done
    // again.
    strip.widenAcrossScreen(panel.scaleX());
    strip.dockToScreenBottom();
}

}  // namespace dromly
