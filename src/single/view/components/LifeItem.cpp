/*
 * Turns one store product into a selectable row. The constructor builds the pictures, texts and
 * toggle button, then setActive() decides whether the row may be chosen. A touch does not tick the
 * box here: it is passed on as a TRIGGERED event of the toggle button, and the selection is left
 * to whoever listens to that. When the button reports CHANGE, onSelectionChange() swaps the
 * pictures and plays the sound.
 */
#include "single/view/components/LifeItem.h"

#include <utility>

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/SoundsManager.h"
#include "platform/display/Event.h"
#include "platform/display/TouchEvent.h"
#include "single/Context.h"
#include "single/model/LivesModel.h"
#include "single/model/vos/ProductVO.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

// Prefixes a part with the layout key: key("icon") gives "LifeItem.icon".
std::string key(const std::string& part) {
    return LifeItem::LAYOUT_KEY + "." + part;
}

// The plain picture of a part, or the one of a chosen row.
std::string skinOf(const std::string& plain, bool selected) {
    // For a chosen row "panels/currencyItem" becomes "panels/currencyItemActive"; an unchosen row
    // keeps the name as it is.
    return selected ? plain + "Active" : plain;
}

}  // namespace

LifeItem::LifeItem(int index, ProductsModel::Product product) : _product(std::move(product)) {
    _support = PanelParts::image(*this, "panels/currencyItem", key("support"), LAYOUT_KEY);
    _slot = PanelParts::image(*this, "panels/currencyItemSlot", key("slot"), LAYOUT_KEY);
    // A decoration some seasons' art carries and others do not.
    if (Context::assetsManager().getTexture("panels/currencyItemRibbon"))
        _ribbon = PanelParts::image(*this, "panels/currencyItemRibbon", key("ribbon"), LAYOUT_KEY);
    _checkBox = PanelParts::image(*this, "panels/currencyItemCheckBox", key("checkBox"), LAYOUT_KEY);
    createIcon(index);
    createTexts();
    _selectedButton = Button::createToggleButton(PanelParts::texture("panels/uncheckedBoxBlank", LAYOUT_KEY),
                                                 PanelParts::texture("panels/checkedBox", LAYOUT_KEY));
    LayoutManager::apply(_selectedButton.get(), key("selectedButton"));
    // The row takes every touch, the box's own included.
    _selectedButton->setTouchable(false);
    _selectedButton->addEventListener(platform::Event::CHANGE, this, &LifeItem::onSelectionChange);
    addChild(_selectedButton);
    addEventListener(platform::TouchEvent::TOUCH, this, &LifeItem::onTouch);
    // This stays last because setActive() uses _selectedButton without testing it. A null product
    // gives an inactive row.
    setActive(_product && _product->active());
}

void LifeItem::createIcon(int index) {
    platform::TexturePtr picture = PanelParts::texture("icons/lives" + std::to_string(index + 1), LAYOUT_KEY);
    // A missing picture leaves only the icon out; the rest of the row is still built.
    if (!picture)
        return;
    _icon = std::make_shared<platform::Image>(std::move(picture));
    _icon->setTouchable(false);
    PanelParts::fitInto(*_icon, LayoutManager::askRectangle(key("icon")), false);
    addChild(_icon);
}

void LifeItem::createTexts() {
    const std::string locale = _product ? _product->locale() : std::string();
    LangManager& lang = Context::langManager();
    // The text is looked up only when the language data has the key; otherwise the description is
    // blank. A null product also has a blank price.
    _txtDescription =
        PanelParts::text(*this, key("txtDescription"), lang.hasKey(locale) ? lang.getLang(locale) : "");
    _txtDescription->setTouchable(false);
    _txtCost = PanelParts::text(*this, key("txtCost"), _product ? _product->priceDisplay() : "");
    _txtCost->setTouchable(false);
}

// A package that would add nothing now is never offered.
bool LifeItem::canBeChosen() const {
    if (!_product)
        return false;
    // Only the refill and the slot package can be refused here; a product with any other award
    // passes.
    const platform::Value& award = _product->award();
    const LivesModel& lives = Context::livesModel();
    if (award == LivesModel::REFILL_PACKAGE && lives.hasMaximumLives())
        return false;
    if (award == LivesModel::SLOT_PACKAGE && lives.hasMaximumSlots())
        return false;
    return true;
}

void LifeItem::setActive(bool active) {
    // The argument is a request, not the result: setActive(true) on a refill while lives are full
    // still leaves the row untouchable and at alpha 0.6. The limits are checked only during this
    // call, so it has to be repeated after the lives or slots change.
    _active = active && canBeChosen();
    setTouchable(_active);
    _selectedButton->setIsEnabled(_active);
    setAlpha(_active ? 1.0f : INACTIVE_ALPHA);
}

// A touch anywhere on the row asks the radio group to choose it.
void LifeItem::onTouch(platform::Event& event) {
    // The cast holds because this handler is registered for TOUCH events only.
    auto& touch = static_cast<platform::TouchEvent&>(event);
    // Only the start of a touch counts, so moving or lifting the finger does not send a second
    // request.
    if (!_active || !touch.getTouch(*this, platform::TouchPhase::Began))
        return;
    platform::Event triggered(platform::Event::TRIGGERED);
    _selectedButton->dispatchEvent(triggered);
}

void LifeItem::onSelectionChange(platform::Event&) {
    // The state is read back from the button, so the same code serves ticking and unticking. The
    // sound plays on both.
    const bool selected = _selectedButton->isSelected();
    const std::pair<platform::Image*, const char*> parts[] = {
        {_support.get(), "panels/currencyItem"},
        {_slot.get(), "panels/currencyItemSlot"},
        {_checkBox.get(), "panels/currencyItemCheckBox"}};
    for (const auto& [part, plain] : parts)
        if (part)
            if (platform::TexturePtr skin = PanelParts::texture(skinOf(plain, selected), LAYOUT_KEY))
                part->setTexture(std::move(skin));
    Context::soundsManager().playSound(SELECTION_SOUND);
}

void LifeItem::dispose() {
    if (disposed())
        return;
    removeEventListener(platform::TouchEvent::TOUCH, this, &LifeItem::onTouch);
    // selector() hands out shared ownership of the button, so the button can outlive the row. Its
    // listener points at the row and must be removed here.
    if (_selectedButton)
        _selectedButton->removeEventListener(platform::Event::CHANGE, this, &LifeItem::onSelectionChange);
    platform::Sprite::dispose();
}

}  // namespace dromly
