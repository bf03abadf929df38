/*
 * Builds the tooltip's parts once and refills them on each update. An update sets the number,
 * stars, thumbnail and scores first and places the card last, because placing measures the filled
 * card. A hidden anchor carries the placing: it is put above or below the card's body, its
 * position becomes the card's pivot, and the pivot is then set near the requested stage position.
 */
#include "single/view/components/map/LevelToolTip.h"

#include <cmath>

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ViewUtil.h"
#include "single/Context.h"
#include "single/model/FriendsModel.h"
#include "single/model/UserModel.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

// The card stands this far from the house; near the stage's top it hangs
// below it, further down.
constexpr float ANCHOR_GAP = 20;
constexpr float OFFSET_ABOVE = 10;
constexpr float OFFSET_BELOW = 100;
// The card goes above the house when the space there is at least its height plus this.
constexpr float TOP_MARGIN = 50;
// Near a side edge the card's body moves this far away from it.
constexpr float EDGE_SHIFT = 40;
// Added to half the card's width when testing how close a side edge is.
constexpr float EDGE_MARGIN = 20;

}  // namespace

// Children are added from back to front, so the background pictures come first and the scores lie
// on top.
LevelToolTip::LevelToolTip() {
    setTouchable(false);
    _levelLayout = addImage(LAYOUT_TEXTURE, "LevelToolTip.levelLayout");
    _support = addImage(SUPPORT_TEXTURE, "LevelToolTip.support");
    _anchor = std::make_shared<platform::Quad>(ANCHOR_WIDTH, ANCHOR_HEIGHT);
    // The anchor is not meant to be seen: its position serves place as the card's pivot.
    _anchor->setVisible(false);
    addChild(_anchor);
    _txtLevelNo = ViewUtil::createTextFieldFromStyle(LayoutManager::askStyle("LevelToolTip.txtLevelNo"));
    addChild(_txtLevelNo);
    makeStars();
    _levelThumbnail = std::make_shared<LevelThumbnail>();
    LayoutManager::position(_levelThumbnail.get(), "LevelToolTip.levelThumbnail");
    addChild(_levelThumbnail);
    _myLevelScore = std::make_shared<LevelFriend>();
    addChild(_myLevelScore);
    _opponentScore = std::make_shared<LevelFriend>();
    addChild(_opponentScore);
}

void LevelToolTip::makeStars() {
    const platform::Point row = LayoutManager::askPoint("LevelToolTip.stars");
    const auto gap = static_cast<float>(PanelParts::number("LevelToolTip.stars.gap", 0));
    float x = row.x;
    for (auto& star : _stars) {
        // A star without a picture stays null and takes no room. With a start of 10, a width of 30
        // and a gap of 4, the stars stand at 10, 44 and 78.
        star = addImage(EMPTY_STAR_TEXTURE, "");
        if (!star)
            continue;
        star->setX(x);
        star->setY(row.y);
        x += star->width() + gap;
    }
}

platform::ImagePtr LevelToolTip::addImage(const std::string& texture, const std::string& layout) {
    return PanelParts::image(*this, texture, layout, "LevelToolTip");
}

void LevelToolTip::update(int32_t levelNo, const platform::Point& position) {
    _txtLevelNo->setText(Context::langManager().getLang("levelTooltip_level", levelNo));
    showStars(levelNo);
    _levelThumbnail->update(levelNo);
    showScores(levelNo);
    place(position);
}

void LevelToolTip::showStars(int32_t levelNo) {
    const int32_t won = Context::userModel().getLevelStars(levelNo);
    platform::TexturePtr full = Context::assetsManager().getTexture(FULL_STAR_TEXTURE);
    platform::TexturePtr empty = Context::assetsManager().getTexture(EMPTY_STAR_TEXTURE);
    for (std::size_t i = 0; i < STARS; ++i) {
        // Stars fill from the left: with 2 won, indices 0 and 1 are full and index 2 is empty. If
        // a texture is missing, the star keeps the picture it had.
        platform::TexturePtr texture = static_cast<int32_t>(i) < won ? full : empty;
        if (_stars[i] && texture)
            _stars[i]->setTexture(texture);
    }
}

// The player's best against the leading friend's; the higher one is marked
// and always stands in the player's place.
void LevelToolTip::showScores(int32_t levelNo) {
    FriendsModel& friends = Context::friendsModel();
    const std::vector<FriendsModel::FriendPtr> leaders = friends.getTopScoresProvider(levelNo, false);
    const int32_t mine = _myLevelScore->update(friends.myself(), levelNo);
    // Without any leader the opponent's part is updated with null.
    const int32_t theirs = _opponentScore->update(leaders.empty() ? nullptr : leaders.front(), levelNo);
    // Both parts return to their own places on each update, since an earlier level may have
    // swapped them. On equal scores they stay there and neither is marked.
    LayoutManager::position(_myLevelScore.get(), "LevelToolTip.myLevelScore");
    LayoutManager::position(_opponentScore.get(), "LevelToolTip.opponentScore");
    if (mine > theirs) {
        _myLevelScore->setIsBest(true);
    } else if (theirs > mine) {
        _opponentScore->setIsBest(true);
        LayoutManager::position(_myLevelScore.get(), "LevelToolTip.opponentScore");
        LayoutManager::position(_opponentScore.get(), "LevelToolTip.myLevelScore");
    }
}

void LevelToolTip::place(const platform::Point& position) {
    // Measured in the card's own space, so the pivot and position left by the last placing do not
    // matter.
    const platform::Rectangle whole = getBounds(this);
    const platform::Rectangle body = _support ? _support->getBounds(this) : whole;
    float offset = OFFSET_ABOVE;
    // With a card 200 high, a house at y 240 is under the limit of 250 and gets the card below it,
    // with the anchor flipped over the body's top.
    if (position.y < whole.height + TOP_MARGIN) {
        _anchor->setScaleY(-1);
        _anchor->setY(body.top() - ANCHOR_GAP);
        offset = OFFSET_BELOW;
    } else {
        _anchor->setScaleY(1);
        _anchor->setY(body.bottom() + ANCHOR_GAP);
    }
    // Moving the anchor one way moves the body the other way. Near the left edge the anchor goes
    // 40 left of the middle, so the body stands 40 further right; near the right edge it is the
    // reverse.
    float anchorX = body.x + body.width / 2;
    if (position.x < whole.width / 2 + EDGE_MARGIN)
        anchorX -= EDGE_SHIFT;
    else if (static_cast<float>(AlignUtil::STAGE_WIDTH) - position.x < whole.width / 2 + EDGE_MARGIN)
        anchorX += EDGE_SHIFT;
    _anchor->setX(anchorX);
    // The anchor becomes the point the card hangs by. Above the house, the gap of 20 less the
    // offset of 10 leaves the body's bottom 10 over the position; below it, the body's top stands
    // 120 under. Rounding keeps the card on whole units.
    setPivotX(std::round(_anchor->x()));
    setPivotY(std::round(_anchor->y()));
    setX(std::round(position.x));
    setY(std::round(position.y + offset));
}

void LevelToolTip::close() {
    removeFromParent();
}

}  // namespace dromly
