/*
 * Draws a reusable badge made of a frame, a picture and a score. The constructor builds the parts
 * once, and update refills them for a friend and level, returning the score it displayed. The
 * frame and picture may be missing when their textures are, and the code that uses them checks for
 * that.
 */
#include "single/view/components/map/LevelFriend.h"

#include "core/managers/AssetsManager.h"
#include "core/managers/LayoutManager.h"
#include "core/utils/StringUtil.h"
#include "single/Context.h"
#include "single/model/vos/FriendVO.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

const std::string WHO = "LevelFriend";

}  // namespace

LevelFriend::LevelFriend() {
    setTouchable(false);
    _frame = PanelParts::image(*this, FRAME_TEXTURE, "", WHO);
    if (platform::TexturePtr placeholder = PanelParts::texture(PLACEHOLDER_TEXTURE, WHO)) {
        _picture = std::make_shared<platform::Image>(placeholder);
        PanelParts::fitInto(*_picture, LayoutManager::askRectangle("LevelFriend.picture"), true,
                            PanelParts::number("LevelFriend.picture.fit", 1));
        addChild(_picture);
    }
    _txtScore = PanelParts::text(*this, "LevelFriend.txtScore", "");
}

int32_t LevelFriend::update(const FriendsModel::FriendPtr& friendVO, int32_t levelNo, bool best) {
    // Runs before the null check, so a badge that gets hidden also takes the new mark.
    setIsBest(best);
    setVisible(friendVO != nullptr);
    if (!friendVO)
        return 0;
    const int32_t score = Context::friendsModel().getBestScore(friendVO->userId(), levelNo);
    _txtScore->setText(StringUtil::compressNumber(score));
    // Placement depends on the text's width and height, so it follows setText.
    placeScore();
    // The photo arrives into the placeholder's image, which keeps its size.
    if (Context::isFBConnected() && _picture && !friendVO->photoPath().empty())
        Context::assetsManager().loadPhoto(friendVO->photoPath(), _picture);
    return score;
}

// Centred at the frame's bottom, moved by the layout's offset.
void LevelFriend::placeScore() {
    if (!_frame)
        return;
    const platform::Point offset = LayoutManager::askPoint("LevelFriend.txtScore.offset");
    // With the frame at x 0 and 100 wide, a score 40 wide and no offset, x is (100 - 40) / 2 = 30;
    // centring is redone for each score because the width varies.
    _txtScore->setX(_frame->x() + (_frame->width() - _txtScore->width()) / 2 + offset.x);
    _txtScore->setY(_frame->y() + _frame->height() - _txtScore->height() + offset.y);
}

void LevelFriend::setIsBest(bool best) {
    _isBest = best;
    if (!_frame)
        return;
    // If the wanted texture is not found, the frame keeps its current one although _isBest has
    // already changed.
    if (platform::TexturePtr texture = PanelParts::texture(best ? BEST_FRAME_TEXTURE : FRAME_TEXTURE, WHO))
        _frame->setTexture(texture);
}

}  // namespace dromly
