#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Point.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "single/view/components/map/LevelFriend.h"
#include "single/view/components/map/LevelThumbnail.h"

namespace dromly {

// The card a level house shows while it is touched: the level's number, the
// stars the player won there, a small picture of the level's starting board,
// and the player's best score beside the leading friend's, the higher one
// marked and always in the first place. It stands above the house (below it
// near the stage's top, shifted away from a side edge) and takes no touches.
class LevelToolTip : public platform::Sprite {
public:
    static inline const std::string LAYOUT_TEXTURE = "levelLayout";
    static inline const std::string SUPPORT_TEXTURE = "levelToolTip";
    static constexpr float ANCHOR_WIDTH = 30;
    static constexpr float ANCHOR_HEIGHT = 22;
    static inline const std::string FULL_STAR_TEXTURE = "fullLevelStar";
    static inline const std::string EMPTY_STAR_TEXTURE = "emptyLevelStar";
    static constexpr std::size_t STARS = 3;

    LevelToolTip();

    // Fills the card for the level and hangs it at the stage position.
    void update(int32_t levelNo, const platform::Point& position);
    // Off its parent, not disposed.
    void close();

    const std::shared_ptr<platform::TextField>& txtLevelNo() const { return _txtLevelNo; }
    const platform::ImagePtr& support() const { return _support; }
    const std::shared_ptr<platform::Quad>& anchor() const { return _anchor; }
    // None for a star whose picture is missing.
    const platform::ImagePtr& star(std::size_t index) const { return _stars[index]; }
    const LevelThumbnailPtr& levelThumbnail() const { return _levelThumbnail; }
    const LevelFriendPtr& myLevelScore() const { return _myLevelScore; }
    const LevelFriendPtr& opponentScore() const { return _opponentScore; }

private:
    void makeStars();
    void showStars(int32_t levelNo);
    void showScores(int32_t levelNo);
    void place(const platform::Point& position);
    platform::ImagePtr addImage(const std::string& texture, const std::string& layout);

    platform::ImagePtr _levelLayout;
    platform::ImagePtr _support;
    std::shared_ptr<platform::Quad> _anchor;
    std::shared_ptr<platform::TextField> _txtLevelNo;
    std::array<platform::ImagePtr, STARS> _stars;
    LevelThumbnailPtr _levelThumbnail;
    LevelFriendPtr _myLevelScore;
    LevelFriendPtr _opponentScore;
};

using LevelToolTipPtr = std::shared_ptr<LevelToolTip>;

}  // namespace dromly
