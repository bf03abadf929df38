#pragma once

#include <memory>
#include <string>

#include "core/ui/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace platform {
class Event;
}  // namespace platform

namespace dromly {

class MessageVO;

// One received gift in the gifts panel's inbox: who sent what, and one button
// whose state is read from the models every time it is drawn: accept, wait
// for the cooldown, cannot take more, or accepted and ready to send back.
class MessageItem : public platform::Sprite {
public:
    static inline const std::string LAYOUT_KEY = "MessageItem";
    static inline const std::string SUPPORT_TEXTURE = "panels/messageItem";
    static inline const std::string ACCEPT_TEXTURE = "panels/acceptButton";
    static inline const std::string COOLDOWN_TEXTURE = "panels/cooldownButton";
    static inline const std::string PHOTO_PLACEHOLDER = "anonymous";
    static inline constexpr int32_t TOOLTIP_WIDTH = 500;

    enum class State { SendBack, MaxReached, Cooldown, Accept };

    explicit MessageItem(std::shared_ptr<MessageVO> message);
    ~MessageItem() override;

    // The first state of the table that applies: accepted, no more can be
    // taken, the booster's cooldown runs, or the gift can be accepted.
    void updateButton(platform::Event* event = nullptr);
    State state() const { return _state; }

    // Only while connected to the social network; otherwise the tap does
    // nothing and the row stays as it is.
    void onAccept();
    // The gift goes back to its sender, and the row leaves the inbox.
    void onSendBack();

    const std::shared_ptr<MessageVO>& message() const { return _message; }
    Button* actionButton() const { return _actionButton.get(); }
    platform::Image* photo() const { return _photo.get(); }
    platform::TextField* txtMessage() const { return _txtMessage.get(); }
    platform::TextField* txtQuestion() const { return _txtQuestion.get(); }

    void dispose() override;

private:
    void createPhoto();
    void createGiftIcon();
    State currentState() const;
    bool canSendBack() const;
    void showState(State state);
    void listen(bool add);
    void onBusEvent(platform::Event& event);

    std::shared_ptr<MessageVO> _message;
    platform::ImagePtr _support;
    platform::ImagePtr _photo;
    platform::ImagePtr _giftIcon;
    std::shared_ptr<platform::TextField> _txtMessage;
    std::shared_ptr<platform::TextField> _txtQuestion;
    ButtonPtr _actionButton;
    State _state = State::Accept;
    bool _listening = false;
};

}  // namespace dromly
