#pragma once

#include <memory>
#include <string>

#include "core/ui/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/value/Value.h"
#include "single/model/ProductsModel.h"

namespace platform {
class Event;
}  // namespace platform

namespace dromly {

// A lives package of the store as a row to choose in a list: its picture in
// a hollow, its name, its price and a tick box that a radio group of the rows'
// boxes keeps to one row. A refill while the lives are full, or a further
// slot while every slot is there, shows faded and cannot be chosen.
class LifeItem : public platform::Sprite {
public:
    static inline const std::string LAYOUT_KEY = "LifeItem";
    static inline const std::string SELECTION_SOUND = "selection";
    static constexpr float INACTIVE_ALPHA = 0.6f;
    // The game data's LIVES_PACKAGES table.
    static inline platform::Value LIVES_PACKAGES;

    // `index` counts from 0 and names the picture, "icons/lives1" first.
    LifeItem(int index, ProductsModel::Product product);

    void setActive(bool active);
    bool active() const { return _active; }
    const ButtonPtr& selector() const { return _selectedButton; }
    const ProductsModel::Product& product() const { return _product; }

    platform::Image* support() const { return _support.get(); }
    platform::Image* slot() const { return _slot.get(); }
    platform::Image* checkBox() const { return _checkBox.get(); }
    platform::TextField* txtDescription() const { return _txtDescription.get(); }
    platform::TextField* txtCost() const { return _txtCost.get(); }

    void dispose() override;

private:
    void createIcon(int index);
    void createTexts();
    bool canBeChosen() const;
    void onTouch(platform::Event& event);
    void onSelectionChange(platform::Event& event);

    ProductsModel::Product _product;
    bool _active = false;
    platform::ImagePtr _support;
    platform::ImagePtr _slot;
    platform::ImagePtr _ribbon;
    platform::ImagePtr _checkBox;
    platform::ImagePtr _icon;
    std::shared_ptr<platform::TextField> _txtDescription;
    std::shared_ptr<platform::TextField> _txtCost;
    ButtonPtr _selectedButton;
};

}  // namespace dromly
