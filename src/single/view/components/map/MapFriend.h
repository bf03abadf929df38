#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/ui/Button.h"
#include "platform/display/Event.h"
#include "platform/display/Image.h"
#include "platform/display/Point.h"
#include "platform/display/Sprite.h"
#include "platform/display/TouchEvent.h"

namespace dromly {

class FriendVO;

// A player's framed picture at a level house: the player's own marker on the
// current house, or a friend whose furthest level is that house's. While the
// player is connected the friend's photo replaces the "anonymous"
// placeholder. A friend's frame offers a life: the send-life button, or a
// touch on the photo, sends one whenever the friend's wait allows it; while
// it does not, the max-lives mark stands in the button's place.
class MapFriend : public platform::Sprite {
public:
    static inline const std::string FRAME_TEXTURE = "mapFriend";
    static inline const std::string PLACEHOLDER_TEXTURE = "anonymous";
    static inline const std::string SEND_LIFE_TEXTURE = "panels/sendLifeButton";
    static inline const std::string MAX_LIVES_TEXTURE = "panels/maxLivesButton";
    static inline const std::string TOOLTIP_ALIGN = "alignRight-alignBottom";
    static inline const platform::Point TOOLTIP_OFFSET{0, -200};
    static constexpr int32_t TOOLTIP_WIDTH = 500;

    explicit MapFriend(std::shared_ptr<FriendVO> friendVO);

    const std::shared_ptr<FriendVO>& friendVO() const { return _friendVO; }
    // Where the house rests the picture; the friends' fan-out moves it away
    // and back.
    const platform::Point& targetPos() const { return _targetPos; }
    void setTargetPos(const platform::Point& position) { _targetPos = position; }
    const platform::ImagePtr& photo() const { return _photo; }
    Button* sendLifeButton() const { return _sendLifeButton.get(); }
    platform::Image* maxLivesButton() const { return _maxLivesButton.get(); }
    // A friend's frame, not the player's own.
    bool isFriend() const { return _isFriend; }

    void dispose() override;

private:
    void createPhoto();
    void createLifeParts();
    void assignToolTips();
    std::string toolTipText() const;
    bool canSendLife() const;
    void showLifeParts(bool canSend);
    void sendLife();
    void onPhotoTouch(platform::TouchEvent& event);
    void onLivesSent(platform::Event& event);
    void flatten(bool instant);
    void listen(bool add);

    std::shared_ptr<FriendVO> _friendVO;
    bool _isFriend = false;
    platform::Point _targetPos;
    platform::ImagePtr _frame;
    platform::ImagePtr _photo;
    ButtonPtr _sendLifeButton;
    platform::ImagePtr _maxLivesButton;
    bool _listening = false;
};

using MapFriendPtr = std::shared_ptr<MapFriend>;

}  // namespace dromly
