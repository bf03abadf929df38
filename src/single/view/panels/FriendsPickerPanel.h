#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ui/Panel.h"

namespace platform {
class Event;
}  // namespace platform

namespace dromly {

class Button;
class FriendPickItem;
class FriendVO;
class Group;
class ScrollContainer;

// What the friends picker and the send-lives picker share: a holder under a
// list of friend rows that scrolls by touch, a select-all toggle, one row per
// friend of the picker's source list (kept while the panel is open, so a tick
// survives a new choice of shown rows) and the rules that tie the ticks, the
// toggle and the confirm button together.
class FriendsPickerPanel : public Panel {
public:
    static inline const std::string HOLDER_TEXTURE = "panels/giftsHolder";
    static inline const std::string SELECT_ALL_UNCHECKED_TEXTURE = "panels/selectAllButtonUnchecked";
    static inline const std::string SELECT_ALL_CHECKED_TEXTURE = "panels/selectAllButtonChecked";
    static inline const std::string CONFIRM_TEXTURE = "panels/playButton";

    // The ids of the shown rows that are ticked and can be sent to, in
    // display order.
    std::vector<std::string> selectedFriends() const;
    // Every row, shown or not, in the order of the source list.
    const std::vector<std::shared_ptr<FriendPickItem>>& allItems() const { return _allItems; }
    // The rows shown, in display order.
    std::vector<FriendPickItem*> shownItems() const;

    const std::shared_ptr<ScrollContainer>& list() const { return _list; }
    const std::shared_ptr<Group>& friendsGroup() const { return _friendsGroup; }
    const std::shared_ptr<Button>& selectAllButton() const { return _selectAllButton; }
    const std::shared_ptr<Button>& confirmButton() const { return _confirmButton; }

    void dispose() override;

protected:
    explicit FriendsPickerPanel(std::string layoutKey);

    std::string key(const std::string& part) const { return _layoutKey + "." + part; }
    std::string lang(const std::string& textKey) const;
    const std::string& layoutKey() const { return _layoutKey; }

    void createHolder();
    // The list placed by "<layout>.<listKey>", holding the group at the
    // panel position of "<layout>.<groupKey>.x" and ".y".
    void createList(const std::string& listKey, const std::shared_ptr<Group>& group,
                    const std::string& groupKey);
    void createSelectAll();
    void setConfirmButton(std::shared_ptr<Button> button) { _confirmButton = std::move(button); }

    // The friends the rows are made for, and one row.
    virtual std::vector<std::shared_ptr<FriendVO>> sourceFriends() const = 0;
    virtual std::shared_ptr<FriendPickItem> makeItem(const std::shared_ptr<FriendVO>& friendVO) = 0;

    // Disposes the old rows and makes one per friend of the source list; none
    // is shown until showRows.
    void updateItems();
    // Shows exactly these rows, in this order.
    void showRows(const std::vector<std::shared_ptr<FriendPickItem>>& rows);
    // The toggle shown unless SELECT_ALL_FRIENDS_MODE is 0 and ticked when it
    // is 2; then every shown row takes the toggle's tick.
    void applySelectAllMode();
    // The toggle shows whether every shown row counts as ticked; the confirm
    // button is enabled while one of them can be sent to.
    void onItemChange();
    void onSelectAll();

private:
    void onRowChange(platform::Event& event);
    void disposeItems();

    std::string _layoutKey;
    std::vector<std::shared_ptr<FriendPickItem>> _allItems;
    std::shared_ptr<ScrollContainer> _list;
    std::shared_ptr<Group> _friendsGroup;
    std::shared_ptr<Button> _selectAllButton;
    std::shared_ptr<Button> _confirmButton;
};

}  // namespace dromly
