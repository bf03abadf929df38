#pragma once

#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Point.h"
#include "platform/display/Sprite.h"

namespace dromly {

class FriendVO;

// A player's framed picture at a level house: the player's own marker on the
// current house, or a friend whose furthest level is that house's. The
// picture is the "anonymous" placeholder fitted into the frame.
//
// So far only the frame and the placeholder stand: friends' photos and the
// send-life button and mark are not built yet.
class MapFriend : public platform::Sprite {
public:
    static inline const std::string FRAME_TEXTURE = "mapFriend";
    static inline const std::string PLACEHOLDER_TEXTURE = "anonymous";

    explicit MapFriend(std::shared_ptr<const FriendVO> friendVO);

    const std::shared_ptr<const FriendVO>& friendVO() const { return _friendVO; }
    // Where the house rests the picture; the friends' fan-out moves it away
    // and back.
    const platform::Point& targetPos() const { return _targetPos; }
    void setTargetPos(const platform::Point& position) { _targetPos = position; }
    const platform::ImagePtr& photo() const { return _photo; }

    void dispose() override;

private:
    std::shared_ptr<const FriendVO> _friendVO;
    platform::Point _targetPos;
    platform::ImagePtr _frame;
    platform::ImagePtr _photo;
};

using MapFriendPtr = std::shared_ptr<MapFriend>;

}  // namespace dromly
