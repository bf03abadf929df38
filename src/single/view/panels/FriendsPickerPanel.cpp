/*
 * Keeps a grid of friend rows in step with a select-all toggle and an optional confirm button. A
 * subclass first builds the list and the toggle, then calls updateItems to make the rows, showRows
 * to put a choice of them in the grid and applySelectAllMode to set their first ticks. _allItems
 * holds the rows made, while the group's children are the ones on show, and selections are read
 * back from the group. A row's CHANGE event and a press of the toggle both end in onItemChange,
 * which works out the toggle and the button again.
 */
#include "single/view/panels/FriendsPickerPanel.h"

#include <algorithm>
#include <utility>

#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/ui/Button.h"
#include "core/ui/Group.h"
#include "core/ui/ScrollContainer.h"
#include "core/utils/LogUtil.h"
#include "platform/display/Event.h"
#include "platform/display/Scale3Textures.h"
#include "single/Context.h"
#include "single/model/FriendsModel.h"
#include "single/view/components/friends/FriendPickItem.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

FriendsPickerPanel::FriendsPickerPanel(std::string layoutKey) : _layoutKey(std::move(layoutKey)) {}

std::string FriendsPickerPanel::lang(const std::string& textKey) const {
    return Context::langManager().getLang(textKey);
}

void FriendsPickerPanel::createHolder() {
    PanelParts::slicedImage(*this, HOLDER_TEXTURE, key("holder"), _layoutKey);
}

void FriendsPickerPanel::createList(const std::string& listKey, const std::shared_ptr<Group>& group,
                                    const std::string& groupKey) {
    const platform::Rectangle view = LayoutManager::askRectangle(key(listKey));
    _list = PanelParts::scrollList(view, _layoutKey);
    // Placed in the panel's space, carried into the list's.
    _friendsGroup = group;
    // With the view at x 30 and the group's key at x 40, the group gets x 10 inside the list.
    _friendsGroup->setX(static_cast<float>(PanelParts::number(key(groupKey + ".x"), 0)) - view.x);
    _friendsGroup->setY(static_cast<float>(PanelParts::number(key(groupKey + ".y"), 0)) - view.y);
    _list->addContent(_friendsGroup);
    addChild(_list);
}

void FriendsPickerPanel::createSelectAll() {
    auto style = std::make_shared<TextStyle>(LayoutManager::askStyle(key("selectAllButton.label")));
    _selectAllButton = Button::createToggleButton(
        PanelParts::texture(SELECT_ALL_UNCHECKED_TEXTURE, _layoutKey),
        PanelParts::texture(SELECT_ALL_CHECKED_TEXTURE, _layoutKey),
        [this](const Button::Arguments&) { onSelectAll(); }, lang("button_selectAll"), style);
    LayoutManager::apply(_selectAllButton.get(), key("selectAllButton"));
    addChild(_selectAllButton);
}

// Reads the group's children, so the order is the display order and a child that is no friend row
// is passed over. Before createList it gives an empty vector.
std::vector<FriendPickItem*> FriendsPickerPanel::shownItems() const {
    std::vector<FriendPickItem*> shown;
    if (!_friendsGroup)
        return shown;
    for (const auto& child : _friendsGroup->children())
        if (auto* row = dynamic_cast<FriendPickItem*>(child.get()))
            shown.push_back(row);
    return shown;
}

std::vector<std::string> FriendsPickerPanel::selectedFriends() const {
    std::vector<std::string> ids;
    for (FriendPickItem* row : shownItems())
        if (row->isPicked())
            ids.push_back(row->userId());
    return ids;
}

void FriendsPickerPanel::updateItems() {
    disposeItems();
    for (const auto& friendVO : sourceFriends()) {
        // A null friend gets no row, so _allItems can be shorter than the source list.
        if (!friendVO)
            continue;
        std::shared_ptr<FriendPickItem> row = makeItem(friendVO);
        row->addEventListener(platform::Event::CHANGE, this, &FriendsPickerPanel::onRowChange);
        _allItems.push_back(std::move(row));
    }
}

void FriendsPickerPanel::showRows(const std::vector<std::shared_ptr<FriendPickItem>>& rows) {
    // Rows taken out here stay alive because _allItems still holds them, and a later call can show
    // them again.
    while (_friendsGroup->numChildren() > 0)
        _friendsGroup->removeChildAt(0);
    for (const auto& row : rows)
        _friendsGroup->addChild(row);
    onItemChange();
    _friendsGroup->updateLayout();
    _list->updateLayout();
}

void FriendsPickerPanel::applySelectAllMode() {
    const int32_t mode = FriendsModel::SELECT_ALL_FRIENDS_MODE;
    _selectAllButton->setVisible(mode != FriendsModel::NO_SELECT_ALL);
    _selectAllButton->setSelected(mode == FriendsModel::SELECT_ALL_CHECKED);
    // Pushes the tick just set on to the rows, so a mode other than SELECT_ALL_CHECKED unticks the
    // shown ones, even when the toggle is hidden.
    onSelectAll();
}

void FriendsPickerPanel::onItemChange() {
    const std::vector<FriendPickItem*> shown = shownItems();
    // With no rows shown all_of is true and any_of is false, so the toggle reads as ticked while
    // the confirm button is disabled.
    _selectAllButton->setSelected(
        std::all_of(shown.begin(), shown.end(), [](FriendPickItem* row) { return row->isSelected(); }));
    if (_confirmButton)
        _confirmButton->setIsEnabled(
            std::any_of(shown.begin(), shown.end(), [](FriendPickItem* row) { return row->isPicked(); }));
}

void FriendsPickerPanel::onSelectAll() {
    for (FriendPickItem* row : shownItems())
        row->setIsSelected(_selectAllButton->isSelected());
    onItemChange();
}

void FriendsPickerPanel::onRowChange(platform::Event&) {
    onItemChange();
}

void FriendsPickerPanel::disposeItems() {
    for (const auto& row : _allItems) {
        row->removeEventListener(platform::Event::CHANGE, this, &FriendsPickerPanel::onRowChange);
        // Only a shown row has the group as its parent; the others are just disposed.
        if (_friendsGroup && row->parent() == _friendsGroup.get())
            _friendsGroup->removeChild(row.get());
        row->dispose();
    }
    _allItems.clear();
}

// The rows outside the grid are the panel's too.
void FriendsPickerPanel::dispose() {
    if (disposed())
        return;
    Panel::dispose();
    // _friendsGroup is still held after the base disposal, so disposeItems can compare each row's
    // parent with it.
    disposeItems();
}

}  // namespace dromly
