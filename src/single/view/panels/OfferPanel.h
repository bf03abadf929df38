#pragma once

#include <memory>
#include <string>

#include "core/ui/Panel.h"
#include "single/model/ProductsModel.h"

namespace platform {
class Event;
class Timer;
}  // namespace platform

namespace dromly {

class Button;
class ProductEvent;

// A panel that sells one product of the store: what it gives side by side
// on a tray (the coins or cash, a plus, the lives) and its price on the buy
// button. Once a purchase is asked for, the buy and close buttons wait for
// the store's answer; a failed payment gives them back. Without a product
// the award is left out and nothing can be bought.
class OfferPanel : public Panel {
public:
    ~OfferPanel() override;
    void dispose() override;

    const ProductsModel::Product& product() const { return _product; }
    Button* buyButton() const { return _buyButton.get(); }
    platform::Image* currencyIcon() const { return _currencyIcon.get(); }
    platform::TextField* lblCurrency() const { return _lblCurrency.get(); }
    platform::TextField* txtCurrency() const { return _txtCurrency.get(); }
    platform::Image* livesIcon() const { return _livesIcon.get(); }
    platform::TextField* lblLives() const { return _lblLives.get(); }
    platform::TextField* txtLives() const { return _txtLives.get(); }
    platform::Image* plusSign() const { return _plusSign.get(); }
    platform::TextField* txtOldCost() const { return _txtOldCost.get(); }
    platform::Image* crossedLine() const { return _crossedLine.get(); }
    // A purchase asked for here has not been answered yet.
    bool buying() const { return _buying; }

protected:
    static inline const std::string BUY_TEXTURE = "panels/shareButton";
    static inline const std::string HOLDER_TEXTURE = "panels/giftsHolder";
    static inline const std::string PLUS_TEXTURE = "icons/plusSign";
    static inline const std::string CROSSED_LINE_TEXTURE = "panels/crossedLine";

    explicit OfferPanel(std::string layoutKey);

    std::string key(const std::string& part) const { return _layoutKey + "." + part; }
    const std::string& layoutKey() const { return _layoutKey; }
    void setProduct(ProductsModel::Product product) { _product = std::move(product); }

    // The tray under the award, nine-sliced by its grid.
    void createHolder();
    // The coins (or the cash, when the award has any), the plus and the
    // lives of the product, with their pictures.
    void createAward(const std::string& currencyTexture, const std::string& livesTexture);
    // What the offer is compared with, struck through.
    void createOldCost(const std::string& text);
    // The price on the buy button; off without a product.
    void createBuyButton();
    // A text of the layout, not touchable.
    std::shared_ptr<platform::TextField> createText(const std::string& part, const std::string& text);
    // Hears the store's outcome while the panel lives.
    void listen(bool add);

    // The seconds after which the close button comes back during a purchase;
    // 0 or unset never.
    virtual double paymentTimeout() const = 0;
    virtual void onPaymentSuccess(const ProductEvent& event) = 0;

private:
    void buy();
    void askStore();
    void startPaymentTimer();
    void enableBuying(bool enabled);
    void onSuccess(ProductEvent& event);
    void onPaymentFailed(platform::Event& event);

    std::string _layoutKey;
    ProductsModel::Product _product;
    std::shared_ptr<Button> _buyButton;
    std::shared_ptr<platform::DisplayObject> _holder;
    std::shared_ptr<platform::Image> _currencyIcon;
    std::shared_ptr<platform::TextField> _lblCurrency;
    std::shared_ptr<platform::TextField> _txtCurrency;
    std::shared_ptr<platform::Image> _livesIcon;
    std::shared_ptr<platform::TextField> _lblLives;
    std::shared_ptr<platform::TextField> _txtLives;
    std::shared_ptr<platform::Image> _plusSign;
    std::shared_ptr<platform::TextField> _txtOldCost;
    std::shared_ptr<platform::Image> _crossedLine;
    std::shared_ptr<platform::Timer> _paymentTimeout;
    bool _listening = false;
    bool _buying = false;
};

}  // namespace dromly
