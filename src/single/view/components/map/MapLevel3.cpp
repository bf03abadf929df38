/*
 * Draws one level's house on the map with what hangs on it: stars, a tooltip, friends' pictures,
 * the player's marker and a bobbing arrow. initialize picks the picture, draws house and stars and
 * listens for GAME_STARTED, which turns touch on; a tap then asks for a panel or an alert through
 * the shared dispatcher. The friends, the marker and the arrow are placed from the button's
 * bounds, so the house must be drawn before them. Each of these is released before it is made
 * anew, and its tweens end before it is disposed of.
 */
#include "single/view/components/map/MapLevel3.h"

#include <cstdio>

#include "core/managers/AssetsManager.h"
#include "core/managers/LayersManager.h"
#include "core/managers/LayoutManager.h"
#include "core/utils/ArrayUtil.h"
#include "core/utils/LogUtil.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/EventDispatcher.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/controller/FunnelController.h"
#include "single/controller/SetupMap.h"
#include "single/events/GameEvent.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/TutorialEvent.h"
#include "single/model/AdsModel.h"
#include "single/model/FriendsModel.h"
#include "single/model/LivesModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/LevelVO.h"
#include "single/view/components/map/Map3.h"

namespace dromly {

namespace {

using DO = platform::DisplayObject;

// A number of the layout, 0 where the layout has none.
float layoutNumber(const char* key) {
    const auto* value = LayoutManager::ask(key);
    return value ? LayoutManager::number(*value) : 0;
}

// Both coordinates travel in one tween, registered under the object as a DO.
void moveTo(DO& object, const platform::Point& to, double seconds, platform::TweenVars vars = {}) {
    Context::tweener().to(object, seconds,
                          {platform::TweenProperty::of(object, "x", &DO::x, &DO::setX, to.x),
                           platform::TweenProperty::of(object, "y", &DO::y, &DO::setY, to.y)},
                          std::move(vars));
}

void killTweens(const DO* object) {
    // Null is accepted, and without a context there is no tweener to ask.
    if (object && Context::hasInstance())
        Context::tweener().killTweensOf(object);
}

// Off the house, its tweens ended, released and forgotten.
template <class Part>
void release(std::shared_ptr<Part>& part) {
    if (!part)
        return;
    // The tweens go first, since a running one would keep writing to a part that is already
    // disposed of. The pointer is cleared last, and a null pointer is how the rest of the class
    // knows the part is absent.
    killTweens(part.get());
    part->removeFromParent();
    part->dispose();
    part.reset();
}

void dispatch(platform::Event& event) {
    if (platform::EventDispatcher* bus = Context::dispatcher())
        bus->dispatchEvent(event);
}

}  // namespace

std::string MapLevel3::pictureName(int32_t placeHolderIndex) {
    char digits[16];
    // Pads to three digits: 7 gives "level/levelPlaceholder007" and 0 gives
    // "level/levelPlaceholder000". Sixteen bytes hold even the longest 32-bit number with its sign
    // and ending zero.
    std::snprintf(digits, sizeof digits, "%03d", placeHolderIndex);
    return "level/levelPlaceholder" + std::string(digits);
}

MapLevel3::MapLevel3(std::shared_ptr<const LevelVO> levelVO) : _levelVO(std::move(levelVO)) {}

int32_t MapLevel3::levelNo() const {
    // Without a record the level number is 0.
    return _levelVO ? _levelVO->number() : 0;
}

bool MapLevel3::isBoss() const {
    return _levelVO && _levelVO->mode() == "boss";
}

int32_t MapLevel3::starsWon() const {
    // Asked of the user model each time and not kept, so a redraw follows newly won stars.
    return Context::userModel().getLevelStars(levelNo());
}

void MapLevel3::initialize(int32_t) {
    // Must be set before updateLevelStars, because drawHouse picks the picture from it.
    _placeHolderIndex = Map3::getPlaceHolderIndexByLevel(levelNo());
    updateLevelStars();
    listen(true);
}

void MapLevel3::listen(bool add) {
    platform::EventDispatcher* bus = Context::dispatcher();
    if (!bus)
        return;
    if (add)
        bus->addEventListener(GameEvent::GAME_STARTED, this, &MapLevel3::onGameStarted);
    else
        bus->removeEventListener(GameEvent::GAME_STARTED, this, &MapLevel3::onGameStarted);
}

void MapLevel3::onGameStarted(GameEvent&) {
    _enabledForTouch = true;
}

void MapLevel3::updateLevelStars() {
    // The house is added before the stars, which puts the stars in front of it.
    drawHouse();
    drawStars();
}

std::string MapLevel3::pictureTexture(int32_t picture) const {
    // A boss house ignores the picture number, so it shows its own castle even with no stars won.
    if (isBoss())
        return "level/" + Map3::getBossPlaceHolderNameByLevel(levelNo());
    return pictureName(picture);
}

void MapLevel3::drawHouse() {
    if (_buildingMark == UNDER_CONSTRUCTION && _level)
        return;
    releaseButton();
    // The condition covers both tests: no stars, or _showStumb, gives picture 0. With index 7, two
    // stars give picture 7 and no stars give picture 0.
    const int32_t picture = starsWon() == 0 || _showStumb ? 0 : _placeHolderIndex;
    if (picture == 0)
        _buildingMark = UNDER_CONSTRUCTION;
    const std::string texture = pictureTexture(picture);
    platform::TexturePtr skin = Context::assetsManager().getTexture(texture);
    if (!skin)
        LogUtil::log("MapLevel3", "missingTexture", texture);
    // A copy of its own, so that the boss offsets below do not alter the layout's style.
    auto style = std::make_shared<TextStyle>(LayoutManager::askStyle("MapLevel.levelButton.label"));
    if (isBoss()) {
        // Lower down, the number would lie under the stars of a castle won.
        style->y -= static_cast<int32_t>(BOSS_LABEL_RAISE);
        // Cancels the button's own shift to the left further down, so the number keeps its
        // horizontal place on the map.
        style->x += static_cast<int32_t>(BOSS_BUTTON_SHIFT);
    }
    _level = Button::createButton(
        skin, [this](const Button::Arguments&) { onTap(); }, std::to_string(levelNo()), style);
    if (isBoss())
        _level->setX(-BOSS_BUTTON_SHIFT);
    else
        LayoutManager::apply(_level.get(), "MapLevel.levelButton");
    // The button's own look for the disabled state is turned off, because setIsActiveLevel greys
    // the house with a filter instead.
    _level->setDisabledEffect(nullptr);
    _level->setRawTouch([this](platform::TouchEvent& event, Button&) { onRawTouch(event); });
    addChild(_level);
    // Adding the marker again brings it in front of the new button, which was just added on top.
    if (_myself)
        addChild(_myself);
}

void MapLevel3::releaseButton() {
    if (!_level)
        return;
    // The handler captures this house, so it is taken off before the button is let go, in case
    // something else still holds the button.
    _level->setRawTouch(nullptr);
    _level->setFilter(nullptr);
    release(_level);
}

void MapLevel3::drawStars() {
    releaseStars();
    const int32_t won = starsWon();
    // A level without stars shows no empty ones either.
    if (won <= 0)
        return;
    for (int32_t i = 1; i <= 3; ++i)
        _estars.push_back(addStar(EMPTY_STAR_TEXTURE, "MapLevel.estar" + std::to_string(i)));
    // Full stars are laid over the three empty ones. With two won, star1 and star2 are covered and
    // the third stays empty; a count above three is capped.
    for (int32_t i = 1; i <= won && i <= 3; ++i)
        _stars.push_back(addStar(FULL_STAR_TEXTURE, "MapLevel.star" + std::to_string(i)));
}

platform::ImagePtr MapLevel3::addStar(const std::string& texture, const std::string& layout) {
    platform::TexturePtr found = Context::assetsManager().getTexture(texture);
    if (!found) {
        LogUtil::log("MapLevel3", "missingTexture", texture);
        // The null still goes into the caller's list, and releaseStars skips it.
        return nullptr;
    }
    auto star = std::make_shared<platform::Image>(found);
    LayoutManager::apply(star.get(), layout);
    if (isBoss()) {
        star->setX(star->x() + BOSS_STARS_SHIFT);
        star->setY(star->y() - BOSS_STARS_RAISE);
    }
    // Touches on a star would otherwise not reach the house button behind it.
    star->setTouchable(false);
    addChild(star);
    return star;
}

void MapLevel3::releaseStars() {
    // Pointers to the lists, so the loop empties the members themselves and not copies.
    for (auto* list : {&_stars, &_estars}) {
        for (const auto& star : *list) {
            if (star)
                star->removeFromParent(true);
        }
        list->clear();
    }
}

void MapLevel3::setIsActiveLevel(bool active) {
    // Kept even when there is no button yet to show it on.
    _isActiveLevel = active;
    if (!_level)
        return;
    _level->setIsEnabled(active);
    if (active) {
        _level->setFilter(nullptr);
        return;
    }
    auto grey = std::make_shared<platform::ColorMatrixFilter>();
    // Takes all the colour out, leaving shades of grey.
    grey->adjustSaturation(-1);
    _level->setFilter(grey);
}

void MapLevel3::setHolderAlpha(float alpha) {
    // Only the button's support fades; the stars, the marker and the friends' pictures keep their
    // own opacity.
    if (_level && _level->support())
        _level->support()->setAlpha(alpha);
}

// Tap ------------------------------------------------------------------------

void MapLevel3::onTap() {
    if (!_enabledForTouch)
        return;
    // Those who hear the request may rebuild the map around this house.
    auto self = sharedFromThis();
    const int32_t number = levelNo();
    // Level 1 is left out and the upper limit itself is not counted.
    if (number > 1 && number < SetupMap::MAX_FUNNEL_LEVEL)
        FunnelController::funnel("clickLevel" + std::to_string(number));
    if (number == 2)
        Context::adsModel().trackEvent("clickLevel" + std::to_string(number));
    // With no full life left, the same tap asks for the alert instead, passing on the level number
    // all the same.
    if (Context::livesModel().fullLives() > 0) {
        OpenPanelEvent open(OpenPanelEvent::LEVEL_START_PANEL, {{"initObj", {{"levelNo", number}}}});
        dispatch(open);
    } else {
        OpenAlertEvent alert(OpenAlertEvent::NO_LIVES_ALERT,
                             {{"initObj", {{"levelNo", number}, {"isEgl", false}}}});
        dispatch(alert);
    }
    TutorialEvent close(TutorialEvent::CLOSE_TUTORIAL);
    dispatch(close);
    // Still reached when a listener has disposed of this house: self keeps the object alive, and
    // release does nothing for a tooltip already gone.
    closeTooltip();
}

// Tooltip --------------------------------------------------------------------

void MapLevel3::onRawTouch(platform::TouchEvent& event) {
    if (!_enabledForTouch || !_level)
        return;
    // A drag that starts on a house does not scroll the map.
    event.stopPropagation();
    std::optional<platform::Touch> touch = event.getTouch(*_level);
    // No touch on the button in this event means the pointer has left it.
    if (!touch) {
        closeTooltip();
        return;
    }
    const platform::TouchPhase phase = touch->phase();
    if (phase == platform::TouchPhase::Ended) {
        closeTooltip();
        return;
    }
    if (phase == platform::TouchPhase::Hover || phase == platform::TouchPhase::Began ||
        phase == platform::TouchPhase::Moved) {
        // Closed before it is opened again, so a run of hover or move events leaves one tooltip,
        // not a pile of them.
        closeTooltip();
        // In the first session the tooltip waits until level 2 has been completed; a player who
        // has completed only level 1 gets none.
        if (!(SetupMap::FIRST_RUN_SESSION && Context::userModel().maxCompletedLevel() < 2))
            openTooltip();
    }
}

void MapLevel3::openTooltip() {
    if (!LevelThumbnail::previewsAllowed())
        return;
    // Callers close the old tooltip first: this assignment would drop the pointer while the layer
    // still shows the tooltip.
    _levelToolTip = std::make_shared<LevelToolTip>();
    // The tooltip lives in the panels' layer and not inside the house, so its place has to be
    // given in global coordinates.
    platform::Point at = localToGlobal({0, 0});
    _levelToolTip->update(levelNo(), {at.x + TOOLTIP_SHIFT_X, at.y});
    Context::layersManager().addChild(_levelToolTip, LayersManager::PANELS_LAYER);
}

void MapLevel3::closeTooltip() {
    release(_levelToolTip);
}

// Friends --------------------------------------------------------------------

void MapLevel3::updateMapFriends() {
    // Comes before the checks, so a player who is no longer connected loses the pictures shown
    // earlier.
    releaseFriends();
    if (!Context::isFBConnected() || !_level)
        return;
    std::vector<FriendsModel::FriendPtr> found = Context::friendsModel().getLevelFriends(levelNo());
    // The indexes are shuffled instead of the friends, because the shuffle works on a
    // platform::Value. When a level has more friends than fit, this makes the choice random.
    platform::Value order = platform::Value::array();
    for (std::size_t i = 0; i < found.size(); ++i)
        order.push_back(i);
    order = ArrayUtil::shuffle(order);
    const float right = _level->x() + _level->width() - MARKER_OVERLAP;
    // Drawn above every house, a photo at the house's top would cover the
    // next house's number: it stands higher, over the roofs.
    const float top = -layoutNumber("MapFriend.lift");
    for (std::size_t i = 0; i < order.size() && _friends.size() < MAX_LEVEL_FRIENDS; ++i) {
        auto picture = std::make_shared<MapFriend>(found[order[i].get<std::size_t>()]);
        // Each further picture rests 10 to the right of the one before: 0, 10, 20.
        const float shift = 10 * static_cast<float>(_friends.size());
        picture->setTargetPos({right + shift, top});
        picture->setX(right + shift);
        picture->setY(top);
        // Only the first picture takes touches, and it opens the fan for the whole pile.
        picture->setTouchable(_friends.empty());
        // Inserted at the bottom, so each later picture lies behind the earlier ones and the first
        // stays in front.
        _friendsStand->addChildAt(picture, 0);
        _friends.push_back(picture);
    }
    if (!_friends.empty())
        _friends.front()->addEventListener(platform::TouchEvent::TOUCH, this, &MapLevel3::onFriendTouch);
}

void MapLevel3::releaseFriends() {
    // Done while the list is still full, as only the front picture carries this listener.
    if (!_friends.empty())
        _friends.front()->removeEventListener(platform::TouchEvent::TOUCH, this, &MapLevel3::onFriendTouch);
    for (auto& picture : _friends)
        release(picture);
    _friends.clear();
}

void MapLevel3::onFriendTouch(platform::TouchEvent& event) {
    if (_levelToolTip)
        _levelToolTip->close();
    // A single picture has nothing to fan out.
    if (_friends.size() < 2)
        return;
    std::optional<platform::Touch> touch = event.getTouch(*_friends.front());
    // A touch that ended or left the picture folds the fan; a mere move changes nothing.
    if (!touch || touch->phase() == platform::TouchPhase::Ended)
        fanFriends(false);
    else if (touch->phase() == platform::TouchPhase::Began || touch->phase() == platform::TouchPhase::Hover)
        fanFriends(true);
}

// Out, the second and third pictures line up below the first, one step apart;
// back, each returns to where it rests.
void MapLevel3::fanFriends(bool out) {
    // Needs at least one picture in the list; onFriendTouch calls it only with two or more.
    const platform::Point first = _friends.front()->targetPos();
    const float shift = layoutNumber("MapFriend.shift");
    for (std::size_t i = 1; i < _friends.size(); ++i) {
        MapFriend& picture = *_friends[i];
        // Repeated hover events do not restart a picture already on its way. Folding skips this
        // test, so a fan can be called back halfway. The cast matches the DO reference under which
        // moveTo registered the tween.
        if (out && Context::tweener().isTweening(static_cast<const DO*>(&picture)))
            continue;
        // With the first picture at y -40 and a shift of 60, the second goes to 20 and the third
        // to 80.
        platform::Point to =
            out ? platform::Point{first.x, first.y + shift * static_cast<float>(i)} : picture.targetPos();
        moveTo(picture, to, 0.5);
    }
}

// Marker ---------------------------------------------------------------------

void MapLevel3::showCurrentLevel(std::optional<platform::Point> oldGlobalPos) {
    hideCurrentLevel();
    if (!_level)
        return;
    // Made from the player's own record, so it gets no button or mark for lives.
    _myself = std::make_shared<MapFriend>(Context::friendsModel().myself());
    _myself->setTouchable(false);
    const float width = _myself->width(), height = _myself->height();
    // The marker's right edge reaches MARKER_OVERLAP into the house's left side, and its bottom
    // stands half a marker above the house's base. With a house at y 0 and 200 high and a marker
    // 80 high, y is 200 - 80 - 40 = 80.
    const platform::Point place{_level->x() + MARKER_OVERLAP - width,
                                _level->y() + _level->height() - height - height / 2};
    addChild(_myself);
    if (!oldGlobalPos) {
        _myself->setX(place.x);
        _myself->setY(place.y);
        return;
    }
    // The old place is global, so it is turned into this house's coordinates; the marker then sets
    // out from where it was last seen.
    const platform::Point from = globalToLocal(*oldGlobalPos);
    _myself->setX(from.x);
    _myself->setY(from.y);
    moveTo(*_myself, place, MARKER_MOVE_SECONDS);
}

void MapLevel3::hideCurrentLevel() {
    release(_myself);
}

std::optional<platform::Point> MapLevel3::myselfGlobalPos() const {
    if (!_myself)
        return std::nullopt;
    // Reads the current coordinates, so a marker still moving gives the point it has reached. The
    // result, empty when there is no marker, has the form showCurrentLevel takes.
    return localToGlobal({_myself->x(), _myself->y()});
}

// Arrow ----------------------------------------------------------------------

void MapLevel3::showArrowHint() {
    // Cleared before the check, so calling this for a level since won also takes the arrow away.
    clearArrowHint();
    if (starsWon() > 0 || !_level)
        return;
    platform::TexturePtr texture = Context::assetsManager().getTexture(ARROW_TEXTURE);
    if (!texture) {
        LogUtil::log("MapLevel3", "missingTexture", ARROW_TEXTURE);
        return;
    }
    _arrowHint = std::make_shared<platform::Image>(texture);
    _arrowHint->setTouchable(false);
    // Centres the arrow over the button: at x 10 and 100 wide, an arrow 40 wide lands at 40.
    _arrowHint->setX(_level->x() + (_level->width() - _arrowHint->width()) / 2);
    _arrowHint->setY(ARROW_Y);
    addChild(_arrowHint);
    platform::TweenVars bob;
    // Back and forth without end; only killing the tween stops it, which release does when the
    // arrow is cleared.
    bob.yoyo = true;
    bob.repeat = -1;
    bob.ease = platform::Easing::quadInOut;
    DO& arrow = *_arrowHint;
    Context::tweener().to(arrow, ARROW_BOB_SECONDS,
                          {platform::TweenProperty::of(arrow, "y", &DO::y, &DO::setY, ARROW_Y - ARROW_BOB)},
                          std::move(bob));
}

void MapLevel3::clearArrowHint() {
    release(_arrowHint);
}

void MapLevel3::dispose() {
    if (disposed())
        return;
    listen(false);
    // The friends go before the stand that holds them, since each has tweens to end and the first
    // has a listener to remove.
    releaseFriends();
    release(_friendsStand);
    hideCurrentLevel();
    closeTooltip();
    clearArrowHint();
    releaseStars();
    releaseButton();
    platform::Sprite::dispose();
    // Dropped last; from here on levelNo gives 0.
    _levelVO.reset();
}

}  // namespace dromly
