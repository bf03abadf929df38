/*
 * Builds a panel with two framed pictures that trade places, under a title and body text filled
 * from the panel's input. Creation makes the text and both picture groups first, then starts one
 * timeline per group, each heading for the other group's layout position. The groups are shared
 * state: the timelines move them, and both closing and disposal halt that movement through the
 * same routine. Disposal has to do so before it lets go of the groups.
 */
#include "single/view/panels/PassedFriendPanel.h"

#include <utility>

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/utils/ValueConvert.h"
#include "platform/tween/DisplayProperty.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Timeline.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

PassedFriendPanel::PassedFriendPanel() : CelebrationPanel(LAYOUT_KEY) {}

// The order of additions is the drawing order: the player's group comes after the friend's and the
// arrow, so it stays on top of both while it crosses. The swap starts only once both groups exist,
// because each one moves towards the other's place.
void PassedFriendPanel::createChildren() {
    LangManager& lang = Context::langManager();
    createCommonChildren(LAYOUT_KEY, lang.getLang("panel_info_passFriend_title"));
    PanelParts::slicedImage(*this, HOLDER_TEXTURE, key("holder"), LAYOUT_KEY);
    _txtBody =
        PanelParts::text(*this, key("txtBody"),
                         lang.getLang("panel_info_passFriend_body", input("friendName"), input("level")));
    _opponent = pictureGroup(key("opponent"), OPPONENT_TEXTURE, key("opponentPicture"),
                             input("opponentPicturePath"), _opponentPhoto);
    _arrow = PanelParts::image(*this, ARROW_TEXTURE, key("arrow"), LAYOUT_KEY);
    _myself = pictureGroup(key("myself"), MYSELF_TEXTURE, key("myPicture"), input("myPicturePath"), _myPhoto);
    createButtons();
    PanelParts::raiseDecorations(*this);
    startSwap();
    announceContentReady();
}

// A frame and a photo in it: the placeholder first, fitted (never enlarged)
// to the layout's rectangle, which is given in the panel's coordinates; the
// photo arrives into it at that size.
std::shared_ptr<platform::Sprite> PassedFriendPanel::pictureGroup(const std::string& groupKey,
                                                                  const std::string& frameTexture,
                                                                  const std::string& pictureKey,
                                                                  const std::string& path,
                                                                  platform::ImagePtr& photo) {
    auto group = std::make_shared<platform::Sprite>();
    LayoutManager::apply(group.get(), groupKey);
    // The group travels across the panel, so it takes no touches that could be meant for something
    // beneath it.
    group->setTouchable(false);
    if (platform::ImagePtr frame = PanelParts::image(*group, frameTexture, "", LAYOUT_KEY)) {
        const double scale = PanelParts::number(groupKey + ".scaleX", 1);
        frame->setScale(static_cast<float>(scale));
        frame->setX(static_cast<float>(PanelParts::number(groupKey + ".pivot.x", 0)));
        frame->setY(static_cast<float>(PanelParts::number(groupKey + ".pivot.y", 0)));
    }
    // The photo is loaded into the placeholder's image, so without the placeholder texture the
    // output photo stays unset and the path is not loaded. The frame and the group are still
    // returned.
    if (platform::TexturePtr placeholder = PanelParts::texture(PLACEHOLDER_TEXTURE, LAYOUT_KEY)) {
        photo = std::make_shared<platform::Image>(placeholder);
        platform::Rectangle area = LayoutManager::askRectangle(pictureKey);
        // The image becomes a child of the group, so the panel rectangle is shifted by the group's
        // position: a rectangle at x 300 with the group at x 260 gives 40 inside the group.
        area.x -= group->x();
        area.y -= group->y();
        PanelParts::fitInto(*photo, area, false);
        group->addChild(photo);
        // With no path the placeholder remains as the picture.
        if (!path.empty())
            Context::assetsManager().loadPhoto(path, photo);
    }
    addChild(group);
    return group;
}

// Each picture waits a second, grows or shrinks on its way to the middle,
// then goes on to the other's starting place at its own size: swapped 2.6
// seconds after opening, the player's picture passing over the friend's.
void PassedFriendPanel::startSwap() {
    if (!_opponent || !_myself)
        return;
    // The end keys are crossed on purpose: each group finishes at the layout point the other one
    // started from.
    _myselfSwap = swap(*_myself, key("myselfMiddle"), key("opponent"));
    _opponentSwap = swap(*_opponent, key("opponentMiddle"), key("myself"));
}

std::shared_ptr<platform::Timeline> PassedFriendPanel::swap(platform::Sprite& group,
                                                            const std::string& middleKey,
                                                            const std::string& endKey) {
    using DP = platform::DisplayProperty;
    platform::TweenVars owned;
    // Ties the timeline to the panel's lifetime, as the tweens work on groups that the panel owns.
    owned.owner = lifetime();
    auto timeline = Context::tweener().timeline(owned);
    platform::TweenVars first;
    // Only the first leg carries the delay. It runs from 1 to 1.8 seconds, and the second leg
    // follows it directly.
    first.delay = SWAP_DELAY;
    first.ease = platform::Easing::linear;
    platform::TweenVars then;
    then.ease = platform::Easing::linear;
    const platform::Point middle = LayoutManager::askPoint(middleKey);
    const platform::Point end = LayoutManager::askPoint(endKey);
    timeline->to(&group, SWAP_STEP,
                 {DP::x(group, middle.x), DP::y(group, middle.y),
                  DP::scaleX(group, PanelParts::number(middleKey + ".scaleX", 1)),
                  DP::scaleY(group, PanelParts::number(middleKey + ".scaleY", 1))},
                 first);
    timeline->to(&group, SWAP_STEP,
                 {DP::x(group, end.x), DP::y(group, end.y), DP::scaleX(group, 1), DP::scaleY(group, 1)},
                 then);
    return timeline;
}

void PassedFriendPanel::stopSwap() {
    // Runs from close and again from dispose. The second pass finds the timelines already empty,
    // hence the null checks.
    for (auto* timeline : {_opponentSwap.get(), _myselfSwap.get()})
        if (timeline)
            timeline->kill();
    _opponentSwap.reset();
    _myselfSwap.reset();
    // The groups outlive close, so a later pass still reaches this loop. The tweener is asked only
    // while the context exists, since disposal may come after it has gone.
    for (auto* group : {_opponent.get(), _myself.get()})
        if (group && Context::hasInstance())
            Context::tweener().killTweensOf(group);
}

void PassedFriendPanel::close(CloseCallback onClose) {
    stopSwap();
    CelebrationPanel::close(std::move(onClose));
}

void PassedFriendPanel::dispose() {
    // Must come before the groups are released: the tweens were given plain pointers to them.
    stopSwap();
    _txtBody.reset();
    _opponent.reset();
    _myself.reset();
    _opponentPhoto.reset();
    _myPhoto.reset();
    _arrow.reset();
    CelebrationPanel::dispose();
}

}  // namespace dromly
