#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ui/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Point.h"
#include "platform/display/Sprite.h"
#include "platform/display/TouchEvent.h"
#include "single/view/components/map/LevelToolTip.h"
#include "single/view/components/map/MapFriend.h"

namespace dromly {

class GameEvent;
class LevelVO;

// One level's house on the map: a button with the level number on a house
// picture (broken until the level is won, the finished house of its range
// once won, a boss house on boss levels), up to three stars, the player's
// marker on the current house, friends' pictures peeking out at its right
// side (on a stand the map draws above all houses, so that the next house
// does not cover them and their send-life buttons), a bobbing arrow on a house left to play and the level
// tooltip while it is touched. A tap opens the level start panel, or the no-lives alert.
//
// The house's origin is the middle of its column at the top of its row; the
// button, the stars and the marker are placed around it.
class MapLevel3 : public platform::Sprite {
public:
    static constexpr int32_t MAX_LEVEL_FRIENDS = 3;
    // What the drawing does with the house's picture.
    static constexpr int32_t FINISHED = -1;
    // Chosen at the next drawing.
    static constexpr int32_t UNDECIDED = 0;
    // Broken, under construction: the picture stays as it is at every redraw.
    static constexpr int32_t UNDER_CONSTRUCTION = 1;

    static inline const std::string EMPTY_STAR_TEXTURE = "level/emptyLevelStar";
    static inline const std::string FULL_STAR_TEXTURE = "level/fullLevelStar";
    static inline const std::string ARROW_TEXTURE = "panels/tutorialArrow";
    // A castle's number stands on the plaque high on its keep, built or
    // not, and its stars in a row below it, over the gate: the house's
    // stars 20 units higher and as far right as the number.
    static constexpr float BOSS_LABEL_RAISE = 40;
    static constexpr float BOSS_BUTTON_SHIFT = 18;
    static constexpr float BOSS_STARS_RAISE = 20;
    static constexpr float BOSS_STARS_SHIFT = 55;
    static constexpr float MARKER_OVERLAP = 30;
    static constexpr double MARKER_MOVE_SECONDS = 2;
    static constexpr float ARROW_Y = -100;
    static constexpr float ARROW_BOB = 30;
    static constexpr double ARROW_BOB_SECONDS = 0.5;
    static constexpr float TOOLTIP_SHIFT_X = 40;

    // "level/levelPlaceholder" and the number in three digits; 0 is the
    // broken house.
    static std::string pictureName(int32_t placeHolderIndex);

    explicit MapLevel3(std::shared_ptr<const LevelVO> levelVO);

    // Once placed: finds the picture number, draws the house and its stars.
    void initialize(int32_t index = 0);

    const std::shared_ptr<const LevelVO>& levelVO() const { return _levelVO; }
    int32_t levelNo() const;
    bool isBoss() const;
    int32_t placeHolderIndex() const { return _placeHolderIndex; }
    int32_t buildingMark() const { return _buildingMark; }
    void setBuildingMark(int32_t mark) { _buildingMark = mark; }
    bool showStumb() const { return _showStumb; }
    void setShowStumb(bool broken) { _showStumb = broken; }
    bool enabledForTouch() const { return _enabledForTouch; }

    // Redraws the house, when its state lets it, and its stars.
    void updateLevelStars();
    void updateMapFriends();
    // False greys the house out and ignores its taps.
    void setIsActiveLevel(bool active);
    bool isActiveLevel() const { return _isActiveLevel; }
    // The player's marker comes from its old global position, or appears.
    void showCurrentLevel(std::optional<platform::Point> oldGlobalPos = std::nullopt);
    void hideCurrentLevel();
    std::optional<platform::Point> myselfGlobalPos() const;
    void showArrowHint();
    void clearArrowHint();
    // The house picture's transparency; number, stars and touch area stay.
    void setHolderAlpha(float alpha);
    void closeTooltip();

    const ButtonPtr& level() const { return _level; }
    const std::vector<platform::ImagePtr>& stars() const { return _stars; }
    const std::vector<platform::ImagePtr>& estars() const { return _estars; }
    const std::vector<MapFriendPtr>& friends() const { return _friends; }
    // Holds the friends' pictures in the house's coordinates; the map places
    // it at the house, in its layer over the houses, and shows it with the house.
    const platform::SpritePtr& friendsStand() const { return _friendsStand; }
    const MapFriendPtr& myself() const { return _myself; }
    const LevelToolTipPtr& levelToolTip() const { return _levelToolTip; }
    const platform::ImagePtr& arrowHint() const { return _arrowHint; }

    void dispose() override;

private:
    void drawHouse();
    void drawStars();
    void releaseButton();
    void releaseStars();
    void releaseFriends();
    platform::ImagePtr addStar(const std::string& texture, const std::string& layout);
    std::string pictureTexture(int32_t picture) const;
    void onTap();
    void onRawTouch(platform::TouchEvent& event);
    void openTooltip();
    void onFriendTouch(platform::TouchEvent& event);
    void fanFriends(bool out);
    void onGameStarted(GameEvent& event);
    void listen(bool add);
    int32_t starsWon() const;

    std::shared_ptr<const LevelVO> _levelVO;
    ButtonPtr _level;
    std::vector<platform::ImagePtr> _stars;
    std::vector<platform::ImagePtr> _estars;
    std::vector<MapFriendPtr> _friends;
    platform::SpritePtr _friendsStand = std::make_shared<platform::Sprite>();
    MapFriendPtr _myself;
    LevelToolTipPtr _levelToolTip;
    platform::ImagePtr _arrowHint;
    int32_t _placeHolderIndex = 0;
    int32_t _buildingMark = UNDECIDED;
    bool _enabledForTouch = true;
    bool _isActiveLevel = true;
    bool _showStumb = false;
};

using MapLevel3Ptr = std::shared_ptr<MapLevel3>;

}  // namespace dromly
