#pragma once

#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "single/view/panels/CelebrationPanel.h"

namespace platform {
class Timeline;
}  // namespace platform

namespace dromly {

// Celebrates overtaking a friend on the map: the friend's picture and the
// player's stand side by side, and a second after opening the player's
// passes over the friend's and the two swap places.
class PassedFriendPanel : public CelebrationPanel {
public:
    static inline const std::string LAYOUT_KEY = "PassedFriendPanel";
    static inline const std::string HOLDER_TEXTURE = "panels/giftsHolder";
    static inline const std::string OPPONENT_TEXTURE = "panels/passedFriendOpponent";
    static inline const std::string MYSELF_TEXTURE = "panels/passedFriendMyself";
    static inline const std::string ARROW_TEXTURE = "panels/passedFriendArrow";
    static inline const std::string PLACEHOLDER_TEXTURE = "anonymous";
    static constexpr double SWAP_DELAY = 1;
    static constexpr double SWAP_STEP = 0.8;

    PassedFriendPanel();

    platform::TextField* txtBody() const { return _txtBody.get(); }
    platform::Sprite* opponent() const { return _opponent.get(); }
    platform::Sprite* myself() const { return _myself.get(); }
    platform::Image* opponentPhoto() const { return _opponentPhoto.get(); }
    platform::Image* myPhoto() const { return _myPhoto.get(); }

    // The pictures stop where they are once the panel closes.
    void close(CloseCallback onClose = nullptr) override;
    void dispose() override;

protected:
    void createChildren() override;

private:
    std::shared_ptr<platform::Sprite> pictureGroup(const std::string& groupKey,
                                                   const std::string& frameTexture,
                                                   const std::string& pictureKey, const std::string& path,
                                                   platform::ImagePtr& photo);
    void startSwap();
    void stopSwap();
    std::shared_ptr<platform::Timeline> swap(platform::Sprite& group, const std::string& middleKey,
                                             const std::string& endKey);

    std::shared_ptr<platform::TextField> _txtBody;
    std::shared_ptr<platform::Sprite> _opponent;
    std::shared_ptr<platform::Sprite> _myself;
    platform::ImagePtr _opponentPhoto;
    platform::ImagePtr _myPhoto;
    platform::ImagePtr _arrow;
    std::shared_ptr<platform::Timeline> _opponentSwap;
    std::shared_ptr<platform::Timeline> _myselfSwap;
};

}  // namespace dromly
