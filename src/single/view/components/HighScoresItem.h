#pragma once

#include <cstdint>
#include <memory>

#include "core/ui/Button.h"
#include "platform/display/Event.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace dromly {

class FriendVO;

// One card of the friends' strip: rank, photo, short name and best score on
// the level; a send-life button on the card of a friend who plays, the
// player's own card highlighted, and an invitation on a friend's card who
// does not play yet.
class HighScoresItem : public platform::Sprite {
public:
    static inline const std::string SUPPORT_TEXTURE = "panels/highScoreItem";
    static inline const std::string ACTIVE_SUPPORT_TEXTURE = "panels/highScoreItemActive";
    static inline const std::string PLACEHOLDER_TEXTURE = "anonymous";
    static inline const std::string SEND_LIFE_TEXTURE = "panels/sendLifeButton";
    static inline const std::string MAX_LIVES_TEXTURE = "panels/maxLivesButton";
    static constexpr int32_t TOOLTIP_WIDTH = 500;

    HighScoresItem(int32_t rank, std::shared_ptr<FriendVO> friendVO, int32_t levelNo);

    int32_t rank() const { return _rank; }
    const std::shared_ptr<FriendVO>& friendVO() const { return _friendVO; }
    int32_t bestScore() const { return _bestScore; }
    platform::Image* support() const { return _support.get(); }
    platform::Image* photo() const { return _photo.get(); }
    platform::TextField* txtRank() const { return _txtRank.get(); }
    platform::TextField* txtScore() const { return _txtScore.get(); }
    platform::TextField* txtName() const { return _txtName.get(); }
    Button* sendLifeButton() const { return _sendLifeButton.get(); }
    platform::Image* maxLivesButton() const { return _maxLivesButton.get(); }
    bool isMine() const;

    void dispose() override;

private:
    std::string shortName() const;
    void createPhoto();
    void createLifeButtons();
    void refreshLifeButtons();
    void sendLife();
    void onLivesSent(platform::Event& event);
    void listen(bool add);

    int32_t _rank = 0;
    std::shared_ptr<FriendVO> _friendVO;
    int32_t _levelNo = 0;
    int32_t _bestScore = 0;
    platform::ImagePtr _support;
    platform::ImagePtr _photo;
    std::shared_ptr<platform::TextField> _txtRank;
    std::shared_ptr<platform::TextField> _txtScore;
    std::shared_ptr<platform::TextField> _txtName;
    ButtonPtr _sendLifeButton;
    platform::ImagePtr _maxLivesButton;
    bool _listening = false;
};

}  // namespace dromly
