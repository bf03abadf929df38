#pragma once

#include <functional>
#include <optional>

#include "platform/native/Billing.h"
#include "platform/native/SandboxService.h"
#include "platform/storage/ProtectedStore.h"

namespace platform {

// A store on the desktop with a configurable catalogue. Purchases are
// approved, cancelled or failed by the script ("purchase"); approved ones
// carry a receipt and a signature that `SandboxReceipt` accepts. In the
// Google Play style a bought product stays owned until consumed; in the App
// Store style finishing the transaction frees it. Kept in a protected store,
// the transactions outlive the run, as a phone's store keeps them between
// launches of the game: the unfinished ones of an earlier run are delivered
// again once the game has set the store up.
class SandboxBilling : public Billing, public SandboxService {
public:
    enum class Style { AppStore, GooglePlay };

    static inline std::string PACKAGE_NAME = "sandbox.dromly";
    // The store's error codes for a product it does not sell and for one
    // already owned.
    static constexpr const char* ITEM_UNAVAILABLE = "4";
    static constexpr const char* ITEM_ALREADY_OWNED = "7";
    static inline const std::string RECORDS_OWNER = "billing";
    static inline const std::string RECORDS_KEY = "transactions";
    using RecordStore = std::function<std::optional<ProtectedStore>()>;

    explicit SandboxBilling(Style style = Style::GooglePlay) : SandboxService("billing"), _style(style) {}

    Style style() const { return _style; }
    void setStyle(Style style) { _style = style; }
    void addProduct(StoreProduct product) { _catalogue.push_back(std::move(product)); }
    // Sells every id it is asked about, at this price, so that a game whose
    // catalogue comes from its server can be played through; empty turns it off.
    void setOpenCatalogue(std::string priceText, double price) {
        _openPriceText = std::move(priceText);
        _openPrice = price;
    }
    void setExists(bool exists) { _exists = exists; }
    // Where the transactions are kept between runs; none keeps them for this
    // run only.
    void keepRecordsIn(RecordStore store) { _recordStore = std::move(store); }
    bool owned(const std::string& productId) const;
    bool finished(const std::string& transactionId) const;
    // Every transaction, in the order the player made them.
    std::vector<StorePurchase> transactions() const;
    // The store delivers its unfinished purchases again, as after a restart.
    void redeliverUnfinished();

    bool exists() const override { return _exists; }
    void setup(const std::string& publicKey = "") override;
    void queryProducts(const std::vector<std::string>& productIds) override;
    void queryPurchases() override;
    bool purchase(const std::string& productId, int quantity = 1) override;
    void finishPurchase(const StorePurchase& purchase) override;
    void consumePurchase(const std::string& productId) override;
    void restorePurchases() override;

private:
    struct Record {
        StorePurchase purchase;
        bool finished = false;
        bool consumed = false;
        bool earlierRun = false;
    };

    void restoreKeptRecords();
    void keepRecords();
    bool holdsUnfinishedOfAnEarlierRun() const;

    // The failure's one log line, then its event.
    void failLater(double delayMs, const std::string& operation, const char* type, std::string why,
                   std::string code = "");
    void answer(const Step& step, const std::string& productId, int quantity);
    void settle(const Step& step, const std::string& productId, int quantity);
    std::string newOrderId(long long wallMs);
    StorePurchase newTransaction(const std::string& productId, int quantity, const char* state);
    const StoreProduct* product(const std::string& id);
    bool held(const Record& record) const;
    Record* ownedRecord(const std::string& productId);
    std::vector<StorePurchase> ownedPurchases(const char* state) const;

    Style _style;
    bool _exists = true;
    bool _ready = false;
    std::vector<StoreProduct> _catalogue;
    std::string _openPriceText;
    double _openPrice = 0;
    std::vector<Record> _records;
    RecordStore _recordStore;
    bool _restored = false;
};

}  // namespace platform
