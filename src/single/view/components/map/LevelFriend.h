#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "single/model/FriendsModel.h"

namespace dromly {

// One score badge of the level tooltip: a frame, the player's picture (a
// placeholder until the photo arrives) and the best score on the level,
// shortened. The better of the tooltip's two badges wears the gold frame.
class LevelFriend : public platform::Sprite {
public:
    static inline const std::string FRAME_TEXTURE = "levelFriend";
    static inline const std::string BEST_FRAME_TEXTURE = "levelFriendBest";
    static inline const std::string PLACEHOLDER_TEXTURE = "anonymous";

    LevelFriend();

    // Shows the friend's best score on the level and answers it; with no
    // friend the badge hides and answers 0. It starts unmarked.
    int32_t update(const FriendsModel::FriendPtr& friendVO, int32_t levelNo, bool best = false);

    bool isBest() const { return _isBest; }
    void setIsBest(bool best);

    const platform::ImagePtr& frame() const { return _frame; }
    const platform::ImagePtr& picture() const { return _picture; }
    const std::shared_ptr<platform::TextField>& txtScore() const { return _txtScore; }

private:
    void placeScore();

    platform::ImagePtr _frame;
    platform::ImagePtr _picture;
    std::shared_ptr<platform::TextField> _txtScore;
    bool _isBest = false;
};

using LevelFriendPtr = std::shared_ptr<LevelFriend>;

}  // namespace dromly
