#pragma once

#include <memory>
#include <string>

#include "platform/display/Sprite.h"

namespace platform {
class Image;
class TextField;
}  // namespace platform

namespace dromly {

class Button;

// One language of the language choice: its tile, flag, name and tick box.
// A touch anywhere on the tile ticks its box.
class LocaleItem : public platform::Sprite {
public:
    static inline const std::string LAYOUT_KEY = "LocaleItem";
    static inline const std::string SUPPORT_TEXTURE = "panels/localeItem";
    static inline const std::string UNCHECKED_TEXTURE = "panels/uncheckedBoxBlank";
    static inline const std::string CHECKED_TEXTURE = "panels/checkedBox";
    static inline const std::string FLAGS = "flags/";
    static inline const std::string SELECTION_SOUND = "selection";

    LocaleItem(std::string code, const std::string& name);

    const std::string& code() const { return _code; }
    const std::shared_ptr<Button>& selectedButton() const { return _selectedButton; }
    platform::TextField* txtLocale() const { return _txtLocale.get(); }

private:
    void onTouch(platform::Event& event);

    std::string _code;
    std::shared_ptr<platform::Image> _support;
    std::shared_ptr<platform::Image> _flag;
    std::shared_ptr<platform::TextField> _txtLocale;
    std::shared_ptr<Button> _selectedButton;
};

}  // namespace dromly
