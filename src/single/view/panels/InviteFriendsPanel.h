#pragma once

#include <memory>
#include <string>
#include <vector>

#include "single/view/panels/FriendsPickerPanel.h"

namespace platform {
class Event;
class KeyboardEvent;
class TextField;
}  // namespace platform

namespace dromly {

class TextInput;

// The friends picker, in one of three modes chosen by the opener: inviting
// friends who do not play yet (no input), sending a gift to friends who play
// ({gift}), or asking for gifts ({askGift: true}). Friends show as a grid of
// tiles, at most MAX_FRIENDS of them, a random draw among those whose name
// begins with the search text, sorted by name. The confirm button is made
// for every mode but stays hidden: nothing is sent from here in this game.
class InviteFriendsPanel : public FriendsPickerPanel {
public:
    static inline const std::string LAYOUT_KEY = "InviteFriendsPanel";
    static inline const std::string SEARCH_BOX_TEXTURE = "panels/searchBox";
    static inline const std::string GIFT_SYMBOL_TEXTURE = "gift";
    static inline constexpr int COLUMNS = 4;
    // Seconds after a change of the search text before the grid follows it.
    static inline constexpr double SEARCH_DELAY = 0.033;

    InviteFriendsPanel();
    ~InviteFriendsPanel() override;

    // Chooses and shows the rows for the search text.
    void update();
    const std::string& searchText() const;

    const std::shared_ptr<TextInput>& searchInput() const { return _txtSearch; }
    platform::TextField* txtSubtitle() const { return _txtSubtitle.get(); }
    // The gift named by the opener; empty outside the gift mode.
    std::string gift() const;
    bool askGift() const;

    void dispose() override;

protected:
    void createChildren() override;
    std::vector<std::shared_ptr<FriendVO>> sourceFriends() const override;
    std::shared_ptr<FriendPickItem> makeItem(const std::shared_ptr<FriendVO>& friendVO) override;

private:
    void createSearch();
    void createConfirmButton();
    void applyMode();
    void setTitle(const std::string& title);
    void refresh();
    void updateLater();
    void listen(bool add);
    void onSearchChange(platform::Event& event);
    void onFocusIn(platform::Event& event);
    void onKeyDown(platform::KeyboardEvent& event);
    void onFriendsChange(platform::Event& event);
    void onInviteAll();
    void onSendToAll();

    std::shared_ptr<platform::TextField> _txtSubtitle;
    std::shared_ptr<TextInput> _txtSearch;
    bool _listening = false;
};

}  // namespace dromly
