#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/ui/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "single/model/ProductsModel.h"

namespace dromly {

// One package of the coins shop: its picture, its amount, its price on the
// buy button and, for a discounted package, a bonus tab and the old price
// struck through. An inactive package shows faded and cannot be bought.
class CurrencyItem : public platform::Sprite {
public:
    static inline const std::string LAYOUT_KEY = "CurrencyItem";
    static inline const std::string SUPPORT_TEXTURE = "panels/messageItem";
    static inline const std::string BONUS_TAB_TEXTURE = "panels/bonusTab";
    static inline const std::string CROSSED_LINE_TEXTURE = "panels/crossedLine";
    static inline const std::string BUY_TEXTURE = "panels/buyFriendButton";
    static inline const std::string COINS = "coins";
    static inline const std::string CASH = "cash";
    // The price stands on the buy button rather than beside it.
    static inline bool PRICES_ON_BUTTON = true;
    static inline const float INACTIVE_ALPHA = 0.6f;

    // `index` is the product's place in the whole list of its type.
    CurrencyItem(int index, ProductsModel::Product product, std::string currency,
                 std::optional<std::string> sale);

    // Full and buyable, or faded and never buyable.
    void setActive(bool active);
    bool active() const { return _active; }
    // Only an active row's button can be enabled.
    void setBuyEnabled(bool enabled);
    bool buyEnabled() const;

    const std::string& currency() const { return _currency; }
    const ProductsModel::Product& product() const { return _productVO; }
    int index() const { return _index; }

    // "icons/coins3" for the third coins row.
    static std::string iconTexture(const std::string& currency, int index);

    platform::Image* support() const { return _support.get(); }
    platform::Image* icon() const { return _icon.get(); }
    platform::Image* bonusTab() const { return _bonusTab.get(); }
    platform::TextField* txtBonus() const { return _txtBonus.get(); }
    platform::TextField* txtOldCost() const { return _txtOldCost.get(); }
    platform::Image* crossedLine() const { return _crossedLine.get(); }
    platform::TextField* txtCurrency() const { return _txtCurrency.get(); }
    platform::TextField* txtCost() const { return _txtCost.get(); }
    Button* buyButton() const { return _buyButton.get(); }

    void dispose() override;

private:
    std::string key(const std::string& part) const;
    void createIcon();
    void createBonus();
    void createOldPrice();
    void createAmount();
    void createBuyButton();
    void requestBuy();

    int _index = 0;
    ProductsModel::Product _productVO;
    std::string _currency;
    std::optional<std::string> _sale;
    bool _active = false;
    platform::ImagePtr _support;
    platform::ImagePtr _icon;
    platform::ImagePtr _bonusTab;
    std::shared_ptr<platform::TextField> _txtBonus;
    std::shared_ptr<platform::TextField> _txtOldCost;
    platform::ImagePtr _crossedLine;
    std::shared_ptr<platform::TextField> _txtCurrency;
    std::shared_ptr<platform::TextField> _txtCost;
    ButtonPtr _buyButton;
};

}  // namespace dromly
