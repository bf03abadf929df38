/*
 * Runs the currency shop from opening to disposal: it picks the currency and sale dress, builds
 * the rows, pauses the game and listens for store events. A buy request goes to the store and
 * locks the rows; a failure unlocks them, while success is recognised by the balance rising above
 * the amount noted at opening. That test runs every frame and leads to a possible deal and then to
 * closing. Closing resumes the game once, and disposal removes the listeners and the timer.
 */
#include "single/view/panels/AddCurrencyPanel.h"

#include <map>
#include <utility>

#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/SoundsManager.h"
#include "core/managers/TextureSource.h"
#include "core/ui/Button.h"
#include "core/ui/Group.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/ViewUtil.h"
#include "platform/clock/Timer.h"
#include "platform/display/Event.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Stage.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/ProductEvent.h"
#include "single/model/AdMediationModel.h"
#include "single/model/GameModel.h"
#include "single/model/ProductsModel.h"
#include "single/model/ProfileModel.h"
#include "single/model/UserModel.h"
#include "single/view/alerts/ServerErrorAlert.h"
#include "single/view/panels/CurrencyItem.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

// Layout keys are nested under the panel's name: "packages.gap" becomes
// "AddCurrencyPanel.packages.gap".
std::string key(const std::string& part) {
    return AddCurrencyPanel::LAYOUT_KEY + "." + part;
}

bool isIOS() {
    return ViewUtil::getPlatform(Context::isMobile()) == "iOS";
}

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// returned reference. Two entries may share one texture under different layout elements.
const std::vector<AddCurrencyPanel::Decoration>& AddCurrencyPanel::saleDecorations(const std::string& sale) {
    static const std::map<std::string, std::vector<Decoration>> TABLE = {
        {ProductsModel::SALE_VALENTINES,
         {{"heartsDecoration1", "panels/heartsDecoration"},
          {"heartsDecoration2", "panels/heartsDecoration"},
          {"flowers", "panels/flowers"}}},
        {ProductsModel::SALE_THANKSGIVING,
         {{"applesDecoration", "panels/applesDecoration"},
          {"grapesDecoration", "panels/grapesDecoration"},
          {"pumpkin", "panels/pumpkin"}}},
        {ProductsModel::SALE_SPRING,
         {{"flowersDecoration1", "panels/flowersDecoration"},
          {"flowersDecoration2", "panels/flowersDecoration"},
          {"rootDecoration1", "panels/rootDecoration"},
          {"rootDecoration2", "panels/rootDecoration"}}},
        {ProductsModel::SALE_GENERAL, {{"money", "panels/money"}}},
        {ProductsModel::SALE_PATRICK,
         {{"patrickHatDecoration", "panels/patrickHatDecoration"},
          {"shamrockDecoration1", "panels/shamrockDecoration"},
          {"shamrockDecoration2", "panels/shamrockDecoration"}}},
        {ProductsModel::SALE_HALLOWEEN,
         {{"halloweenHatDecoration", "panels/halloweenHatDecoration"},
          {"halloweenPumpkinDecoration", "panels/halloweenPumpkinDecoration"},
          {"eyeDecoration", "panels/eyeDecoration"},
          {"spiderDecoration", "panels/spiderDecoration"}}},
        {ProductsModel::SALE_XMAS,
         {{"xmasHatDecoration", "panels/xmasHatDecoration"},
          {"iceDecoration1", "panels/iceDecoration"},
          {"iceDecoration2", "panels/iceDecoration"},
          {"snowDecoration", "panels/snowDecoration"},
          {"giftsDecoration", "panels/giftsDecoration"}}},
        {ProductsModel::SALE_EASTER, {{"bunnyDecoration", "panels/bunnyDecoration"}}},
    };
    // The function returns a reference, so the empty answer also needs an object that outlives the
    // call.
    static const std::vector<Decoration> NONE;
    auto found = TABLE.find(sale);
    return found == TABLE.end() ? NONE : found->second;
}

AddCurrencyPanel::AddCurrencyPanel() {
    // The plain frame's decorations; wearSale replaces this whole array when a sale dresses the
    // panel.
    commonElements["decorations"] = platform::Value::array({"puff1"});
}

AddCurrencyPanel::~AddCurrencyPanel() = default;

// --- Building ----------------------------------------------------------------------------------

void AddCurrencyPanel::createChildren() {
    const platform::Value& asked = ObjectUtil::member(initObj, "currency");
    // A missing, non-string or unknown currency falls back to cash. This must come first: the
    // balance, the sale, the title and the product list all depend on _currency.
    _currency = asked.is_string() && asked.get<std::string>() == COINS ? COINS : CurrencyItem::CASH;
    // The baseline for onEnterFrame, taken before listening starts and not changed afterwards.
    _currentAmount = balance();
    // Must precede createCommonChildren: it fills in the commonElements entries for the frame and
    // sets _sale, which titleKey reads.
    chooseSkin();
    createCommonChildren(LAYOUT_KEY, Context::langManager().getLang(titleKey()));
    if (_header)
        _header->setVisible(true);
    createRows();
    createRewardedAdButton();
    // Also stores the stage that closeWhileOffline needs further down.
    listen(true);
    announceContentReady();
    // Paired with the single resumeGame in close.
    Context::gameModel().pauseGame();
    if (Context::isMobile() && !Context::isOnline())
        closeWhileOffline();
}

// A sale dresses the frame only when its pictures were drawn; one without
// them shows the plain frame.
void AddCurrencyPanel::chooseSkin() {
    // Each form asks for its own sale, so the coins form can be dressed while the cash form stays
    // plain.
    const auto sale = Context::productsModel().getSale(_currency == COINS ? ProductsModel::COINS_PANEL_TYPE
                                                                          : ProductsModel::CASH_PANEL_TYPE);
    if (!sale)
        return;
    if (!saleArtPresent(*sale)) {
        LogUtil::log(LAYOUT_KEY, "no pictures for the sale", *sale, "- the plain frame is shown");
        return;
    }
    // Set only after the art check, because the title and the rows read _sale too and must match
    // the frame.
    _sale = sale;
    wearSale(*sale);
}

// One missing texture rejects the whole dress, so a sale is never shown half decorated. For the
// Valentine's sale five names are looked up: the canopy, the bonus tab and three decorations, two
// of which share a texture.
bool AddCurrencyPanel::saleArtPresent(const std::string& sale) const {
    // A sale without an entry in the table is refused here, before its title key or offsets could
    // be used.
    if (!ASSETS_MANAGER || saleDecorations(sale).empty())
        return false;
    std::vector<std::string> textures = {CANOPY_TEXTURE, "panels/" + sale + "BonusTab"};
    for (const Decoration& decoration : saleDecorations(sale))
        textures.push_back(decoration.texture);
    for (const std::string& texture : textures)
        if (!ASSETS_MANAGER->getTexture(texture))
            return false;
    return true;
}

void AddCurrencyPanel::wearSale(const std::string& sale) {
    // This array replaces the constructor's, so puff1 has to be listed again. Sale pictures are
    // added as layout and texture pairs, while puff1 is a bare name.
    platform::Value decorations = platform::Value::array({"puff1"});
    for (const Decoration& decoration : saleDecorations(sale))
        decorations.push_back({{"layout", decoration.layout}, {"texture", decoration.texture}});
    commonElements["offsets"] = "offsets_" + sale;
    commonElements["header"] = "saleCanopy";
    commonElements["headerTexture"] = CANOPY_TEXTURE;
    commonElements["closeSupport"] = "";
    commonElements["closeButton"] = "closeButton_sale";
    commonElements["closeButtonTexture"] = "panels/closeButton";
    commonElements["txtTitle"] = "txtTitle_sale";
    commonElements["decorations"] = std::move(decorations);
}

// Depends on chooseSkin having run: with a sale set, the sale's own title takes precedence over
// the plain ones.
std::string AddCurrencyPanel::titleKey() const {
    if (_sale)
        return "panel_addCoins_title_" + *_sale;
    return _currency == COINS ? "panel_addCoins_title" : "panel_addCash_title";
}

// Every package of the form's type, bought or not, keeps its place in the
// list: its picture grows with it.
void AddCurrencyPanel::createRows() {
    const ProductsModel& store = Context::productsModel();
    const std::vector<ProductsModel::Product> products =
        _currency == COINS ? store.coinsProducts() : store.cashProducts();
    // Without a gap in the layout the rows stand directly under each other.
    const platform::Value* gap = LayoutManager::ask(key("packages.gap"));
    _packages = std::make_shared<Group>(Group::VERTICAL_LAYOUT, gap ? LayoutManager::number(*gap) : 0);
    const bool ios = isIOS();
    for (std::size_t index = 0; index < products.size(); ++index) {
        // The hidden package is skipped but still uses up its index: if it is second of three, the
        // rows get 0 and 2, and the later picture keeps its place.
        if (ios && products[index]->id() == IOS_HIDDEN_PRODUCT)
            continue;
        auto row = std::make_shared<CurrencyItem>(static_cast<int>(index), products[index], _currency, _sale);
        // The row is held twice: the group displays it, and _items lets the store handlers reach
        // it directly.
        _items.push_back(row);
        _packages->addChild(row);
    }
    LayoutManager::apply(_packages.get(), key("packages"));
    addChild(_packages);
}

void AddCurrencyPanel::createRewardedAdButton() {
    AdMediationModel& ads = Context::adMediationModel();
    platform::Value* item = ads.getItem(AD_PLACEMENT);
    // An award of 50 coins reads "+50". The placement may be missing, in which case the label is
    // empty and the button stays hidden.
    const std::string label = item ? "+" + std::to_string(AdMediationModel::getCoins(*item)) : "";
    _rewardedAdButton = PanelParts::button(
        *this, REWARDED_AD_TEXTURE, label, key("rewardedAdButton"), [this] { watchVideo(); }, LAYOUT_KEY);
    // Readiness is tested only now, at building; a video that becomes ready later does not bring
    // the button up in this panel.
    _rewardedAdButton->setVisible(item && ads.isReady());
}

// --- Buying ------------------------------------------------------------------------------------

void AddCurrencyPanel::listen(bool add) {
    // Makes repeated calls harmless: onEnterFrame stops listening before closing, and dispose asks
    // for the same again.
    if (add == _listening)
        return;
    _listening = add;
    // Remembered at adding, so that removal goes to the same stage; held weakly, so the panel does
    // not keep the stage alive.
    if (add)
        _stage = Context::sharedStage();
    // At the end of a run the bus and the stage may be gone before the panel.
    platform::EventDispatcher* bus = Context::hasInstance() ? Context::dispatcher() : nullptr;
    const std::shared_ptr<platform::Stage> stage = _stage.lock();
    // Adding uses the bus and the stage without a check, so the panel must be built while both
    // exist. Removal checks each separately.
    if (add) {
        bus->addEventListener(ProductEvent::PRODUCTS_LOADED, this, &AddCurrencyPanel::onProductsLoaded);
        bus->addEventListener(ProductEvent::REQUEST_PRODUCT_BUY, this,
                              &AddCurrencyPanel::onRequestProductBuy);
        bus->addEventListener(ProductEvent::PAYMENT_SUCCESS, this, &AddCurrencyPanel::onPaymentSuccess);
        bus->addEventListener(ProductEvent::PAYMENT_FAILED, this, &AddCurrencyPanel::onPaymentFailed);
        stage->addEventListener(platform::Event::ENTER_FRAME, this, &AddCurrencyPanel::onEnterFrame);
        return;
    }
    if (bus) {
        bus->removeEventListener(ProductEvent::PRODUCTS_LOADED, this, &AddCurrencyPanel::onProductsLoaded);
        bus->removeEventListener(ProductEvent::REQUEST_PRODUCT_BUY, this,
                                 &AddCurrencyPanel::onRequestProductBuy);
        bus->removeEventListener(ProductEvent::PAYMENT_SUCCESS, this, &AddCurrencyPanel::onPaymentSuccess);
        bus->removeEventListener(ProductEvent::PAYMENT_FAILED, this, &AddCurrencyPanel::onPaymentFailed);
    }
    if (stage)
        stage->removeEventListener(platform::Event::ENTER_FRAME, this, &AddCurrencyPanel::onEnterFrame);
}

// Updates the existing rows from the products they hold; rows are neither added nor removed.
void AddCurrencyPanel::onProductsLoaded(platform::Event&) {
    for (const auto& row : _items)
        row->setActive(row->product()->active());
    // A purchase under way keeps every button off until it is answered.
    if (_buying)
        enableBuying(false);
}

void AddCurrencyPanel::onRequestProductBuy(platform::Event& event) {
    const auto* request = dynamic_cast<const ProductEvent*>(&event);
    // An event of another class, or one without a product id, starts no purchase.
    if (!request || !request->productId())
        return;
    // Tested again for each request, since the connection may have dropped after the shop opened.
    if (!Context::isOnline()) {
        ServerErrorAlert::openOffline();
        return;
    }
    // Kept beyond this call: lookForDeal reads it once the balance has grown.
    _purchasedProduct = *request->productId();
    askStore(_purchasedProduct);
    startPaymentTimer();
    enableBuying(false);
}

// On a phone the device's store sells; in the browser the page does, and
// its console follows the purchase.
void AddCurrencyPanel::askStore(const std::string& productId) {
    if (Context::isMobile()) {
        Context::productsModel().purchaseProduct(productId);
        return;
    }
    Context::callsMap().logToPage(platform::Value::array({"purchaseProduct", productId}));
    Context::callsMap().purchaseProduct(productId);
}

// Only one wait runs at a time; an earlier timer is stopped before a new one takes its place. When
// time runs out _buying stays true and the listeners stay on, so a late answer is still handled
// while the panel is open.
void AddCurrencyPanel::startPaymentTimer() {
    if (_paymentTimeout)
        _paymentTimeout->reset();
    // The player may leave; the rows stay off until the store answers.
    _paymentTimeout = PanelParts::timeout(
        PAYMENT_TIMEOUT,
        [this] {
            Context::callsMap().logToPage("onPaymentTimeout");
            if (_closeButton)
                _closeButton->setIsEnabled(true);
        },
        lifetime());
}

// Locks or frees the close button together with the rows, so the player cannot leave in
// mid-purchase until a failure, a timeout or a risen balance frees the button.
void AddCurrencyPanel::enableBuying(bool enabled) {
    _buying = !enabled;
    if (_closeButton)
        _closeButton->setIsEnabled(enabled);
    for (const auto& row : _items)
        row->setBuyEnabled(enabled);
}

// The store credited the purchase before this handler runs; the balance
// test closes the shop on the next frame.
void AddCurrencyPanel::onPaymentSuccess(platform::Event&) {
    // Logs the current balance beside the opening one, the same two numbers onEnterFrame compares.
    // The rows are not unlocked here, because the shop is about to close.
    Context::callsMap().logToPage(platform::Value::array({"onPaymentSuccess", balance(), _currentAmount}));
    Context::soundsManager().playSound(BUY_SOUND);
}

void AddCurrencyPanel::onPaymentFailed(platform::Event&) {
    Context::callsMap().logToPage("onPaymentFailed");
    // Stops the wait, so that no timeout is reported for a purchase already answered.
    if (_paymentTimeout)
        _paymentTimeout->reset();
    enableBuying(true);
}

// The shop's own currency is watched, so the cash form closes after a
// purchase of cash as the coins form does after one of coins.
int32_t AddCurrencyPanel::balance() const {
    const UserModel& user = Context::userModel();
    return _currency == COINS ? user.coins() : user.cash();
}

void AddCurrencyPanel::onEnterFrame(platform::Event&) {
    // Only a rise above the opening balance closes the shop: opened at 100, it stays at 100 or 80
    // and closes at 150. The source of the gain is not checked.
    if (balance() <= _currentAmount)
        return;
    // Stops the frame test first; otherwise the balance, still higher, would offer the deal and
    // close the panel again on the next frame.
    listen(false);
    if (_closeButton)
        _closeButton->setIsEnabled(true);
    // The deal is offered before this panel starts to close.
    lookForDeal();
    close();
}

// A coins package may be the trigger of a time-limited deal.
void AddCurrencyPanel::lookForDeal() {
    // An empty id means the balance grew without a purchase being requested here, so no package
    // can have triggered a deal.
    if (!ProductsModel::DEAL_ENABLED || _purchasedProduct.empty())
        return;
    const ProductsModel::Product deal = Context::productsModel().getDealByTrigger(_purchasedProduct);
    if (!deal)
        return;
    // The deal is switched on before the network test, so being offline on a phone only keeps its
    // panel from opening now.
    Context::profileModel().enableSpecialSale(deal->id());
    if (Context::isMobile() && !Context::isOnline()) {
        ServerErrorAlert::openOffline();
        return;
    }
    OpenPanelEvent open(OpenPanelEvent::DEALS_PANEL);
    Context::dispatcher()->dispatchEvent(open);
}

// --- Leaving -----------------------------------------------------------------------------------

void AddCurrencyPanel::watchVideo() {
    Context::adMediationModel().showAdsAndGetAward(AD_PLACEMENT);
    // Hidden at once, so the video cannot be asked for again while the panel leaves. The shop does
    // not wait for the award.
    _rewardedAdButton->setVisible(false);
    close();
}

// Nothing can be bought without the network: the shop never shows, and
// leaves a few frames later, once its opening has settled.
void AddCurrencyPanel::closeWhileOffline() {
    setVisible(false);
    _offlineFramesLeft = OFFLINE_CLOSE_FRAMES;
    // Relies on listen(true) having stored the stage; without a stage no countdown would run.
    if (auto stage = _stage.lock())
        stage->addEventListener(platform::Event::ENTER_FRAME, this, &AddCurrencyPanel::onOfflineFrame);
    ServerErrorAlert::openOffline();
}

void AddCurrencyPanel::onOfflineFrame(platform::Event&) {
    // Counting from 5, the first four frames leave 4, 3, 2 and 1 and return; the fifth reaches 0
    // and closes.
    if (--_offlineFramesLeft > 0)
        return;
    // Removed before closing, since a count at or below 0 would pass the test again on each
    // further frame.
    stopOfflineCount();
    close();
}

void AddCurrencyPanel::stopOfflineCount() {
    if (auto stage = _stage.lock())
        stage->removeEventListener(platform::Event::ENTER_FRAME, this, &AddCurrencyPanel::onOfflineFrame);
}

void AddCurrencyPanel::close(CloseCallback onClose) {
    // close can be reached from several paths and more than once; the flag keeps one pause matched
    // by one resume, while the base close still runs on each call.
    if (!_resumed) {
        _resumed = true;
        Context::gameModel().resumeGame();
    }
    Panel::close(std::move(onClose));
}

void AddCurrencyPanel::dispose() {
    if (disposed())
        return;
    // Listeners and timer go before the base class is torn down, so no callback of theirs finds a
    // half-disposed panel.
    listen(false);
    stopOfflineCount();
    if (_paymentTimeout)
        _paymentTimeout->reset();
    _paymentTimeout.reset();
    _items.clear();
    _packages.reset();
    _rewardedAdButton.reset();
    Panel::dispose();
}

}  // namespace dromly
