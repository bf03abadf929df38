#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "single/view/panels/FriendsPickerPanel.h"

namespace platform {
class Event;
class TextField;
}  // namespace platform

namespace dromly {

// The send-lives picker: the player's game friends as rows, those who can
// receive a life now first and the others faded at the end, in a new random
// order at every opening; the ticked ones get a life each.
class SendLivesPanel : public FriendsPickerPanel {
public:
    static inline const std::string LAYOUT_KEY = "SendLivesPanel";
    static inline const std::string INVITE_TEXTURE = "panels/sendButton";
    static inline const std::string MAX_FRIENDS_CONFIG = "SEND_LIVES_MAX_FRIENDS";

    SendLivesPanel();
    ~SendLivesPanel() override;

    // Chooses and shows the rows.
    void update();
    // The cap of the configuration on the rows shown; none when absent.
    static std::optional<int> configuredMaxFriends();

    platform::TextField* txtNoFriends() const { return _txtNoFriends.get(); }
    const std::shared_ptr<Button>& inviteButton() const { return _inviteButton; }

    void dispose() override;

protected:
    void createChildren() override;
    std::vector<std::shared_ptr<FriendVO>> sourceFriends() const override;
    std::shared_ptr<FriendPickItem> makeItem(const std::shared_ptr<FriendVO>& friendVO) override;

private:
    void createSendButton();
    // The rows made anew, their faded states decided, shown, and the
    // select-all mode applied.
    void updateItems();
    void onFriendsChange(platform::Event& event);
    void listen(bool add);
    void onSend();

    std::shared_ptr<platform::TextField> _txtNoFriends;
    std::shared_ptr<Button> _inviteButton;
    bool _listening = false;
};

}  // namespace dromly
