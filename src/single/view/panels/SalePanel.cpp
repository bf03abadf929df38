/*
 * Builds the special offer from the first product the store has on offer and, on a phone, checks
 * at once whether it can be sold. The product is chosen before the parts are built, because the
 * old price is read from it. With no product, or one without an old price, that text is left out.
 */
#include "single/view/panels/SalePanel.h"

#include "core/managers/LangManager.h"
#include "single/Context.h"
#include "single/model/ProductsModel.h"
#include "single/view/alerts/ServerErrorAlert.h"

namespace dromly {

SalePanel::SalePanel() : OfferPanel(LAYOUT_KEY) {}

void SalePanel::createChildren() {
    ProductsModel& store = Context::productsModel();
    const std::vector<ProductsModel::Product> offers = store.specialOfferProducts();
    if (!offers.empty())
        setProduct(offers.front());
    LangManager& lang = Context::langManager();
    createCommonChildren(LAYOUT_KEY, lang.getLang("panel_sale_title"));
    createHolder();
    _txtSubtitle = createText("txtSubtitle", lang.getLang("panel_sale_subtitle"));
    createAward(COINS_TEXTURE, LIVES_TEXTURE);
    _txtFooter = createText("txtFooter", lang.getLang("panel_sale_footer"));
    if (product() && !product()->cutOffPriceDisplay().empty())
        createOldCost(product()->cutOffPriceDisplay());
    createBuyButton();
    bringDecorationsToFront();
    listen(true);
    announceContentReady();
    // Checked last, since without billing the panel closes itself, and by then it is fully built.
    if (Context::isMobile())
        checkStore();
}

// The puffs sit on the frame's edge, over the tray and the button.
void SalePanel::bringDecorationsToFront() {
    if (!decorations())
        return;
    for (const auto& [name, picture] : *decorations())
        if (picture)
            addChild(picture);
}

// Nothing can be sold without the device's billing service; a store whose
// prices never came is asked again.
void SalePanel::checkStore() {
    ProductsModel& store = Context::productsModel();
    if (!store.paymentsServiceReady()) {
        close();
        ServerErrorAlert::openSimpleError(NO_PAYMENTS_ERROR);
        return;
    }
    // A request already under way is left alone, so reopening the panel does not send a second
    // one.
    if (!store.productsLoaded() && !store.productsPending())
        store.loadMobileProducts();
}

void SalePanel::onPaymentSuccess(const ProductEvent&) {
    // Stops listening before closing, so a payment event that arrives during the close is not
    // handled again.
    listen(false);
    close();
}

void SalePanel::dispose() {
    if (disposed())
        return;
    _txtSubtitle.reset();
    _txtFooter.reset();
    OfferPanel::dispose();
}

}  // namespace dromly
