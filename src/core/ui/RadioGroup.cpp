/*
 * Turns triggers from a set of toggles into one selection. A tap, an index or the constructor all
 * end in selectButton, which walks the members, switches the chosen one on and the other enabled
 * ones off, and runs the change callback during that walk. Because the callback may edit the
 * member list or destroy the group, the walk uses a copy of the list and a lifetime reference.
 */
#include "core/ui/RadioGroup.h"

#include <utility>

namespace dromly {

RadioGroup::RadioGroup(const std::vector<ButtonPtr>& buttons, OnChange onChange, int selectedIndex) {
    for (const ButtonPtr& button : buttons)
        addButton(button);
    // The index counts the list passed in, so entries that addButton refused do not shift it.
    if (selectedIndex >= 0 && selectedIndex < static_cast<int>(buttons.size()))
        selectButton(buttons[selectedIndex]);
    // Stored last, so that the selection above finds no callback to run.
    _onChange = std::move(onChange);
}

RadioGroup::~RadioGroup() {
    // Members may outlive the group: they must not call back into it.
    _lifetime.end();
    for (const ButtonPtr& button : _buttons)
        button->removeEventListener(platform::Event::TRIGGERED, this, &RadioGroup::onTriggered);
}

int RadioGroup::indexOf(const Button* button) const {
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        if (_buttons[i].get() == button)
            return static_cast<int>(i);
    }
    return -1;
}

void RadioGroup::addButton(const ButtonPtr& button) {
    if (!button || !button->isToggle() || indexOf(button.get()) >= 0)
        return;
    button->addEventListener(platform::Event::TRIGGERED, this, &RadioGroup::onTriggered);
    _buttons.push_back(button);
}

void RadioGroup::removeButton(const ButtonPtr& button) {
    // A null button finds no member, since addButton never stores one.
    const int index = indexOf(button.get());
    if (index < 0)
        return;
    button->removeEventListener(platform::Event::TRIGGERED, this, &RadioGroup::onTriggered);
    _buttons.erase(_buttons.begin() + index);
}

void RadioGroup::removeButtonAt(int index) {
    if (ButtonPtr button = getButtonAt(index))
        removeButton(button);
}

ButtonPtr RadioGroup::getButtonAt(int index) const {
    return index >= 0 && index < numButtons() ? _buttons[index] : nullptr;
}

int RadioGroup::selectedIndex() const {
    return _selected ? indexOf(_selected.get()) : -1;
}

void RadioGroup::setSelectedIndex(int index) {
    if (ButtonPtr button = getButtonAt(index))
        selectButton(button);
}

void RadioGroup::onTriggered(platform::Event& event) {
    // A target that is no Button casts to null, gives -1 and is ignored.
    const int index = indexOf(dynamic_cast<Button*>(event.currentTarget()));
    if (index >= 0)
        selectButton(_buttons[index]);
}

void RadioGroup::selectButton(const ButtonPtr& button) {
    if (!button && !_selected)
        return;
    // Choosing the selected button again only sets its on state; the callback does not run.
    if (button && button == _selected) {
        button->setIsSelected(true);
        return;
    }
    const platform::LifetimeRef alive = lifetime();
    // The callback may change the members: walk the list as it was.
    const std::vector<ButtonPtr> members = _buttons;
    for (const ButtonPtr& member : members) {
        // Disabled members keep their state and touchability.
        if (!member->isEnabled())
            continue;
        if (member != button) {
            member->setIsSelected(false);
            member->setTouchable(true);
            continue;
        }
        if (!member->isSelected())
            member->setIsSelected(true);
        // The selected member takes no touches, so a second tap cannot switch it off. Being
        // deselected makes it touchable again.
        member->setTouchable(false);
        _selected = member;
        // Held here: the callback may end the group and its copy with it.
        if (const OnChange call = _onChange)
            call();
        if (!alive.alive())
            return;
    }
}

}  // namespace dromly
