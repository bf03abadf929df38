#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ui/Panel.h"

namespace dromly {

class Button;
class Group;
class LocaleItem;
class RadioGroup;

// The choice of language: one ticked tile per offered language and Select.
// From the start screen on a first run it also takes the new guest into
// level 1; after an Apple sign-in every way out of it selects.
class LocalesPanel : public Panel {
public:
    // The languages offered, in the order shown.
    static inline std::vector<std::string> SUPPORTED_LOCALES;
    static inline const std::string LAYOUT_KEY = "LocalesPanel";
    static inline const std::string SELECT_TEXTURE = "panels/playButton";
    static inline const std::string SELECTED_LOCALE = "selectedLocale";

    LocalesPanel();
    ~LocalesPanel() override;

    void close(CloseCallback onClose = nullptr) override;
    void dispose() override;

    // Select: the ticked language becomes the game's.
    void select();

    const std::vector<std::shared_ptr<LocaleItem>>& items() const { return _items; }
    RadioGroup* radioGroup() const { return _radioGroup.get(); }
    Button* selectButton() const { return _selectButton.get(); }

protected:
    void createChildren() override;

private:
    void createItems();
    void evenLabelSizes();
    bool fromStartScreen() const;
    bool isAppleSignIn() const;

    std::vector<std::shared_ptr<LocaleItem>> _items;
    std::unique_ptr<RadioGroup> _radioGroup;
    std::shared_ptr<Group> _localesGroup;
    std::shared_ptr<Button> _selectButton;
};

}  // namespace dromly
