#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ui/Panel.h"

namespace platform {
class Event;
class Stage;
class Timer;
}  // namespace platform

namespace dromly {

class Button;
class CurrencyItem;
class Group;

// The coins shop: the store's coin packages as rows to buy, free coins for a
// video, and the season's dress while a sale runs. Its cash form sells the
// hard currency the same way.
class AddCurrencyPanel : public Panel {
public:
    // Seconds after which a purchase started here stops waiting (the deals
    // panel reads this one too); 0 never, unset until start-up sets it.
    static inline double PAYMENT_TIMEOUT = std::numeric_limits<double>::quiet_NaN();

    static inline const std::string LAYOUT_KEY = "AddCurrencyPanel";
    static inline const std::string COINS = "coins";
    static inline const std::string AD_PLACEMENT = "adCoins";
    static inline const std::string REWARDED_AD_TEXTURE = "rewardedAdButton";
    static inline const std::string CANOPY_TEXTURE = "panels/saleCanopy";
    static inline const std::string BUY_SOUND = "buyBooster";
    // The store keeps this package off the App Store.
    static inline const std::string IOS_HIDDEN_PRODUCT = "1005";
    static inline const int OFFLINE_CLOSE_FRAMES = 5;

    // A picture a sale adds to the frame: its layout element and texture.
    struct Decoration {
        std::string layout;
        std::string texture;
    };
    // The decorations of a sale; none for a name without its own dress.
    static const std::vector<Decoration>& saleDecorations(const std::string& sale);

    AddCurrencyPanel();
    ~AddCurrencyPanel() override;

    // Every way out resumes a level the shop paused.
    void close(CloseCallback onClose = nullptr) override;
    void dispose() override;

    // "coins", or "cash" for any other currency asked for.
    const std::string& currency() const { return _currency; }
    int32_t currentAmount() const { return _currentAmount; }
    const std::string& purchasedProduct() const { return _purchasedProduct; }
    // The sale whose dress the frame wears; none for the plain frame.
    const std::optional<std::string>& sale() const { return _sale; }
    const std::vector<std::shared_ptr<CurrencyItem>>& items() const { return _items; }
    Group* packages() const { return _packages.get(); }
    Button* rewardedAdButton() const { return _rewardedAdButton.get(); }
    // A purchase asked for here has not been answered yet.
    bool buying() const { return _buying; }

protected:
    void createChildren() override;

private:
    void chooseSkin();
    bool saleArtPresent(const std::string& sale) const;
    void wearSale(const std::string& sale);
    std::string titleKey() const;
    void createRows();
    void createRewardedAdButton();
    void watchVideo();

    void listen(bool add);
    void onProductsLoaded(platform::Event& event);
    void onRequestProductBuy(platform::Event& event);
    void onPaymentSuccess(platform::Event& event);
    void onPaymentFailed(platform::Event& event);
    void onEnterFrame(platform::Event& event);
    void onOfflineFrame(platform::Event& event);
    void stopOfflineCount();
    void askStore(const std::string& productId);
    void startPaymentTimer();
    void enableBuying(bool enabled);
    void lookForDeal();
    void closeWhileOffline();
    int32_t balance() const;

    int32_t _currentAmount = 0;
    std::string _currency;
    std::string _purchasedProduct;
    std::optional<std::string> _sale;
    std::vector<std::shared_ptr<CurrencyItem>> _items;
    std::shared_ptr<Group> _packages;
    std::shared_ptr<Button> _rewardedAdButton;
    std::shared_ptr<platform::Timer> _paymentTimeout;
    std::weak_ptr<platform::Stage> _stage;
    bool _listening = false;
    bool _buying = false;
    bool _resumed = false;
    int _offlineFramesLeft = 0;
};

}  // namespace dromly
