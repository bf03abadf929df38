#pragma once

#include <memory>
#include <string>

#include "core/ui/Button.h"
#include "core/ui/Panel.h"

namespace dromly {

class CoinsBar;

// Sells one package of a booster for coins, or gives it for a video named
// like the booster. The opener hands {helper} and a callback; the panel
// writes `isSuccess` (bought) or `isAds` (given for a video) into that input
// and calls back with it whenever it closes.
class PurchasePanel : public Panel {
public:
    static inline const std::string LAYOUT_KEY = "PurchasePanel";
    static inline const std::string APPEAR_SOUND = "buyBoosterPanelAppear";
    static inline const std::string BUY_SOUND = "buyBooster";

    PurchasePanel();

    void close(CloseCallback onClose = nullptr) override;
    void dispose() override;
    void replaceSounds() override;

    // The video's placement: the booster's own name, none for the boosters
    // of the game screen's bar.
    static std::string placementOf(const std::string& helper);

    const std::string& helper() const { return _helper; }
    platform::TextField* txtBody() const { return _txtBody.get(); }
    platform::DisplayObject* picture() const { return _picture.get(); }
    platform::TextField* txtQuantity() const { return _txtQuantity.get(); }
    Button* buyButton() const { return _buyButton.get(); }
    platform::TextField* txtCost() const { return _txtCost.get(); }
    CoinsBar* coinsBar() const { return _coinsBar.get(); }
    Button* rewardedAdButton() const { return _rewardedAdButton.get(); }

protected:
    void createChildren() override;

private:
    void createPicture();
    void createBuyButton(int32_t cost);
    void createCoinsBar();
    void createVideoButton();
    void onBuy();
    void onRewardedAd();
    void callBack();

    std::string _helper;
    std::string _placement;
    std::shared_ptr<platform::TextField> _txtBody;
    platform::ImagePtr _boosterSupport;
    platform::ImagePtr _picture;
    std::shared_ptr<platform::TextField> _txtQuantity;
    ButtonPtr _buyButton;
    std::shared_ptr<platform::TextField> _txtCost;
    platform::ImagePtr _coinSymbol;
    std::shared_ptr<CoinsBar> _coinsBar;
    ButtonPtr _rewardedAdButton;
    bool _closing = false;
    bool _calledBack = false;
};

}  // namespace dromly
