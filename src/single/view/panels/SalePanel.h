#pragma once

#include <limits>
#include <memory>
#include <string>

#include "single/view/panels/OfferPanel.h"

namespace dromly {

// The special offer: the store's first "specialOffer" product, coins and
// lives in one bundle, with its old price struck out. Any payment that goes
// through closes it.
class SalePanel : public OfferPanel {
public:
    // Seconds after which a purchase started here stops waiting; 0 never,
    // unset until start-up sets it.
    static inline double PAYMENT_TIMEOUT = std::numeric_limits<double>::quiet_NaN();

    static inline const std::string LAYOUT_KEY = "SalePanel";
    static inline const std::string COINS_TEXTURE = "panels/salePanelCoinsIcon";
    static inline const std::string LIVES_TEXTURE = "icons/lives2";
    static inline const std::string NO_PAYMENTS_ERROR = "alert_serverError_paymentsService";

    SalePanel();

    platform::TextField* txtSubtitle() const { return _txtSubtitle.get(); }
    platform::TextField* txtFooter() const { return _txtFooter.get(); }

    void dispose() override;

protected:
    void createChildren() override;
    double paymentTimeout() const override { return PAYMENT_TIMEOUT; }
    void onPaymentSuccess(const ProductEvent& event) override;

private:
    void bringDecorationsToFront();
    void checkStore();

    std::shared_ptr<platform::TextField> _txtSubtitle;
    std::shared_ptr<platform::TextField> _txtFooter;
};

}  // namespace dromly
