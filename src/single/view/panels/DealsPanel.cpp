#include "single/view/panels/DealsPanel.h"

#include <string>

#include "core/managers/LangManager.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/StringUtil.h"
#include "core/utils/ValueConvert.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/events/ProductEvent.h"
#include "single/events/ProfileEvent.h"
#include "single/model/LivesModel.h"
#include "single/model/ProductsModel.h"
#include "single/model/ProfileModel.h"
#include "single/view/panels/AddCurrencyPanel.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

// Grows out of a point, nearly clear, and shrinks back into it.
constexpr double ZOOM_ALPHA = 0.2;

}  // namespace

DealsPanel::DealsPanel() : OfferPanel(LAYOUT_KEY) {}

void DealsPanel::createChildren() {
    zoomFromStartPos();
    if (ValueConvert::truthy(ObjectUtil::member(initObj, "shownAutomatically")))
        shownAutomatically = true;
    const ProfileModel& profile = Context::profileModel();
    if (const auto saleId = profile.getSaleId())
        setProduct(Context::productsModel().getProductById(*saleId));
    LangManager& lang = Context::langManager();
    createCommonChildren(LAYOUT_KEY, lang.getLang("panel_specialSale_title"));
    createHolder();
    createSaleHolders();
    createAward(COINS_TEXTURE, LIVES_TEXTURE);
    if (product()) {
        createOldCost(PanelParts::digits(product()->originalAward()));
        createTag();
    }
    _txtBody = createText("txtBody", lang.getLang("panel_specialSale_body"));
    _txtFooter = createText("txtFooter", lang.getLang("panel_specialSale_footer"));
    _txtTimer = createText("txtTimer", "");
    createBuyButton();
    listen(true);
    listenToSale(true);
    announceContentReady();
    showCountdown();
}

// Only the first deals panel of a run grows out of the corner; the later
// ones come in as every panel does.
void DealsPanel::zoomFromStartPos() {
    if (startPos)
        return;
    startPos = platform::Point{0, 0};
    const platform::Value zoom = {
        {"x", startPos->x}, {"y", startPos->y}, {"scaleX", 0}, {"scaleY", 0}, {"alpha", ZOOM_ALPHA}};
    transition = platform::Value::array({zoom, zoom});
}

void DealsPanel::createSaleHolders() {
    for (const char* part : {"specialSaleHolder1", "specialSaleHolder2"})
        if (auto holder = PanelParts::image(*this, HOLDER_TEXTURE, key(part), LAYOUT_KEY))
            holder->setTouchable(false);
}

void DealsPanel::createTag() {
    _tag = PanelParts::image(*this, TAG_TEXTURE, key("tag"), LAYOUT_KEY);
    if (_tag)
        _tag->setTouchable(false);
    _tagPercent = createText("tagPercent", std::to_string(product()->priceCut()) + "%");
}

double DealsPanel::paymentTimeout() const {
    return AddCurrencyPanel::PAYMENT_TIMEOUT;
}

// --- The countdown -----------------------------------------------------------------------------

void DealsPanel::listenToSale(bool add) {
    if (add == _listeningToSale)
        return;
    _listeningToSale = add;
    platform::EventDispatcher* bus = Context::hasInstance() ? Context::dispatcher() : nullptr;
    if (!bus)
        return;
    if (add)
        bus->addEventListener(ProfileEvent::SALE_COOLDOWN_TICK, this, &DealsPanel::onSaleTick);
    else
        bus->removeEventListener(ProfileEvent::SALE_COOLDOWN_TICK, this, &DealsPanel::onSaleTick);
}

void DealsPanel::onSaleTick(platform::Event&) {
    showCountdown();
}

// A deal that ran out, or none at all, is not offered.
void DealsPanel::showCountdown() {
    const int32_t cooldown = Context::profileModel().getSaleCooldown();
    _txtTimer->setText(StringUtil::formatTime(cooldown));
    if (cooldown == 0) {
        listenToSale(false);
        close();
    }
}

// --- The purchase ------------------------------------------------------------------------------

// The store has credited the coins already. The deal's lives live on the
// server, so the panel waits for them before it goes; a product of another
// kind waits only when it gives lives. The sale ends at once either way.
void DealsPanel::onPaymentSuccess(const ProductEvent& event) {
    if (!product() || event.productId() != product()->id())
        return;
    const bool givesLives = ValueConvert::truthy(ObjectUtil::member(product()->award(), "lives"));
    if (product()->type() == ProductsModel::DEALS_PANEL_TYPE || givesLives)
        closeAfterLives();
    else
        close();
    listen(false);
    listenToSale(false);
    Context::profileModel().disableSpecialSale(product()->id());
}

// Closed when the request ends, with the lives or with an error.
void DealsPanel::closeAfterLives() {
    Context::livesModel().getLives([this, alive = lifetime()](const platform::Value&) {
        if (alive.alive() && !disposed())
            close();
    });
}

void DealsPanel::dispose() {
    if (disposed())
        return;
    listenToSale(false);
    _txtBody.reset();
    _txtFooter.reset();
    _txtTimer.reset();
    _tag.reset();
    _tagPercent.reset();
    OfferPanel::dispose();
}

}  // namespace dromly
