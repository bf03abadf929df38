#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/ui/Button.h"
#include "platform/display/Event.h"
#include "platform/signal/Lifetime.h"

namespace dromly {

// Keeps exactly one of a set of toggle buttons selected. It holds its
// members by reference and never disposes them.
class RadioGroup {
public:
    using OnChange = std::function<void()>;

    // The initial selection (an index into `buttons`) does not call onChange.
    explicit RadioGroup(const std::vector<ButtonPtr>& buttons = {}, OnChange onChange = {},
                        int selectedIndex = -1);
    RadioGroup(const RadioGroup&) = delete;
    RadioGroup& operator=(const RadioGroup&) = delete;
    ~RadioGroup();

    // Only toggles that are not members yet are taken.
    void addButton(const ButtonPtr& button);
    // The selection is not cleared when the selected button leaves.
    void removeButton(const ButtonPtr& button);
    void removeButtonAt(int index);
    // None outside the list.
    ButtonPtr getButtonAt(int index) const;
    const std::vector<ButtonPtr>& buttons() const { return _buttons; }
    int numButtons() const { return static_cast<int>(_buttons.size()); }

    const ButtonPtr& selectedButton() const { return _selected; }
    void setSelectedButton(const ButtonPtr& button) { selectButton(button); }
    // -1 without a selection.
    int selectedIndex() const;
    // Outside the list: nothing.
    void setSelectedIndex(int index);

    const OnChange& onChange() const { return _onChange; }
    void setOnChange(OnChange call) { _onChange = std::move(call); }

    platform::LifetimeRef lifetime() const { return _lifetime.ref(); }

private:
    void selectButton(const ButtonPtr& button);
    void onTriggered(platform::Event& event);
    int indexOf(const Button* button) const;

    std::vector<ButtonPtr> _buttons;
    ButtonPtr _selected;
    OnChange _onChange;
    platform::Lifetime _lifetime;
};

}  // namespace dromly
