#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ui/Panel.h"
#include "platform/display/Sprite.h"

namespace platform {
class Event;
}  // namespace platform

namespace dromly {

class Button;
class GiftItem;
class GiftsNotification;
class GiftsToolTip;
class Group;
class MessageItem;
class RadioGroup;
class ScrollContainer;

// The player's social inbox on the map, in two tabs: the gifts the player may
// send to friends, and the gifts friends sent, one row each with the button
// that takes it. It owns no data: the models hold the gifts, and the friends
// pickers send and ask for them.
class GiftsPanel : public Panel {
public:
    static inline const std::string LAYOUT_KEY = "GiftsPanel";
    static inline const std::string TAB_TEXTURE = "panels/giftsTab";
    static inline const std::string TAB_ACTIVE_TEXTURE = "panels/giftsTabActive";
    static inline const std::string HOLDER_TEXTURE = "panels/giftsHolder";
    static inline const std::string ASK_TEXTURE = "panels/playButton";
    static inline const std::string LIFE_SHADOW_TEXTURE = "panels/lifeShadow";
    static inline const std::string PUFF_TEXTURE = "panels/puff";
    static inline constexpr int LIFE_SHADOWS = 6;
    static inline constexpr int PUFFS = 2;
    // The send tab, then the received tab.
    static inline constexpr int SEND_TAB = 0;
    static inline constexpr int RECEIVED_TAB = 1;

    GiftsPanel();
    ~GiftsPanel() override;

    // Rebuilds the inbox as a whole from the received gifts; while the player
    // is not connected to the social network it leaves the inbox as it is.
    void updateMessages(platform::Event* event = nullptr);
    // Shows the view of the selected tab.
    void onTabChange();
    void showToolTip(const std::string& helper, const platform::Point& position);
    void hideToolTip();
    // Asks friends for gifts through the friends picker; this panel stays.
    void onAskGifts();

    Button* sendTab() const { return _sendTab.get(); }
    Button* receivedTab() const { return _receivedTab.get(); }
    RadioGroup* radioGroup() const { return _radioGroup.get(); }
    GiftsNotification* tabNotification() const { return _tabNotification.get(); }
    Group* giftsGroup() const { return _giftsGroup.get(); }
    const std::vector<std::shared_ptr<GiftItem>>& giftItems() const { return _giftItems; }
    platform::Sprite* lifeDecorations() const { return _lifeDecorations.get(); }
    ScrollContainer* messagesList() const { return _messagesList.get(); }
    Group* messagesGroup() const { return _messagesGroup.get(); }
    std::vector<MessageItem*> messageItems() const;
    platform::TextField* txtNoMessages() const { return _txtNoMessages.get(); }
    Button* askButton() const { return _askButton.get(); }
    GiftsToolTip* toolTip() const { return _toolTip.get(); }

    void dispose() override;

protected:
    void createChildren() override;

private:
    void createTabs();
    void createHolder();
    void createGifts();
    void createLifeDecorations();
    void createMessagesList();
    // From the panel's coordinates into the list's.
    void inList(platform::DisplayObject& part, const std::string& positionKey);
    void listen(bool add);
    void onMessagesChange(platform::Event& event);
    bool receivedTabSelected() const;

    std::shared_ptr<Button> _sendTab;
    std::shared_ptr<Button> _receivedTab;
    std::shared_ptr<GiftsNotification> _tabNotification;
    std::unique_ptr<RadioGroup> _radioGroup;
    platform::DisplayObjectPtr _holder;
    std::shared_ptr<Group> _giftsGroup;
    std::vector<std::shared_ptr<GiftItem>> _giftItems;
    std::shared_ptr<platform::Sprite> _lifeDecorations;
    std::shared_ptr<ScrollContainer> _messagesList;
    std::shared_ptr<Group> _messagesGroup;
    std::shared_ptr<platform::TextField> _txtNoMessages;
    std::shared_ptr<Button> _askButton;
    std::shared_ptr<GiftsToolTip> _toolTip;
    bool _listening = false;
};

}  // namespace dromly
