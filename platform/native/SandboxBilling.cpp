/*
 * Simulates a phone's store for the desktop, in the manner of Google Play or the App Store. A
 * purchase runs through purchase(), answer(), settle() and newTransaction(), with its outcome sent
 * as billing events. _records is the shared state: ownership, finishing, restoring and redelivery
 * are worked out from it, and code that changes a transaction calls keepRecords() so that it
 * survives into the next run. setup() reads those records back and has to succeed before product
 * queries, purchase queries and purchases are accepted.
 */
#include "platform/native/SandboxBilling.h"

#include <algorithm>
#include <random>

#include "platform/clock/RealClock.h"
#include "platform/codec/JsonText.h"
#include "platform/native/SandboxReceipt.h"

namespace platform {

namespace {

BillingEvent eventOf(const char* type, std::string message = "", std::string code = "") {
    BillingEvent event;
    event.type = type;
    event.message = std::move(message);
    event.errorCode = std::move(code);
    return event;
}

// restoreKeptRecords() reads these same keys, so a key renamed here must be renamed there too.
Value recordOf(const StorePurchase& p, bool finished, bool consumed) {
    return {{"productId", p.productId},
            {"transactionId", p.transactionId},
            {"receipt", p.receipt},
            {"state", p.state},
            {"originalJson", p.originalJson},
            {"signature", p.signature},
            {"quantity", p.quantity},
            {"finished", finished},
            {"consumed", consumed}};
}

}  // namespace

// The transactions of earlier runs, read once, before the first set-up;
// an unreadable record is left out with one log line, never a failure.
void SandboxBilling::restoreKeptRecords() {
    // Later set-ups must not insert the same records twice. Without a record store the flag stays
    // unset, so one provided afterwards is still read.
    if (_restored || !_recordStore)
        return;
    _restored = true;
    std::optional<ProtectedStore> store = _recordStore();
    std::optional<Bytes> bytes = store ? store->read(RECORDS_OWNER, RECORDS_KEY) : std::nullopt;
    if (!bytes)
        return;
    auto kept =
        JsonText::parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!kept || !kept.value().is_array()) {
        log("billing transactions of earlier runs unreadable; none kept");
        return;
    }
    std::vector<Record> earlier;
    for (const Value& r : kept.value()) {
        // Ownership is judged by product and state and finishing by transaction id, so a record
        // without these three is of no use.
        if (!r.is_object() || !r.value("productId", Value()).is_string() ||
            !r.value("transactionId", Value()).is_string() || !r.value("state", Value()).is_string()) {
            log("billing transaction of an earlier run unreadable; left out");
            continue;
        }
        StorePurchase p;
        p.productId = r["productId"];
        p.transactionId = r["transactionId"];
        p.state = r["state"];
        // The remaining fields may be missing: texts become empty, the quantity 1 and both flags
        // false, so a bought item is delivered again rather than lost.
        p.receipt = r.value("receipt", "");
        p.originalJson = r.value("originalJson", "");
        p.signature = r.value("signature", "");
        p.quantity = r.value("quantity", 1);
        earlier.push_back({p, r.value("finished", false), r.value("consumed", false), true});
    }
    _records.insert(_records.begin(), earlier.begin(), earlier.end());
}

void SandboxBilling::keepRecords() {
    std::optional<ProtectedStore> store = _recordStore ? _recordStore() : std::nullopt;
    if (!store)
        return;
    Value all = Value::array();
    // Each call writes the whole list again, cancelled and failed transactions included.
    for (const Record& r : _records)
        all.push_back(recordOf(r.purchase, r.finished, r.consumed));
    const std::string text = JsonText::write(all);
    std::string error;
    if (!store->write(RECORDS_OWNER, RECORDS_KEY,
                      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), &error))
        log("billing transactions not kept: " + error);
}

bool SandboxBilling::holdsUnfinishedOfAnEarlierRun() const {
    return std::any_of(_records.begin(), _records.end(), [](const Record& r) {
        return r.earlierRun && r.purchase.state == PURCHASED && !r.finished;
    });
}

// A store's order id is its own for ever: a game server refuses an order id
// it has credited before, so one made again in a later run would refuse a
// real new purchase. The wall-clock time and a random part keep them apart
// across runs, the count within one.
std::string SandboxBilling::newOrderId(long long wallMs) {
    static std::random_device system;
    // Both ends are included and there is no padding, so this part has one to ten digits. With two
    // records already held the id ends in -3.
    std::uniform_int_distribution<long long> digits(0, 9999999999LL);
    return "SBX." + std::to_string(wallMs) + "-" + std::to_string(digits(system)) + "-" +
           std::to_string(_records.size() + 1);
}

// The type is kept as a bare pointer until the delay ends, so pass a constant or a literal, not
// the text of a temporary string.
void SandboxBilling::failLater(double delayMs, const std::string& operation, const char* type,
                               std::string why, std::string code) {
    later(delayMs, [this, operation, type, why = std::move(why), code = std::move(code)] {
        answered(operation, "failed: " + why);
        events().dispatch(eventOf(type, why, code));
    });
}

const StoreProduct* SandboxBilling::product(const std::string& id) {
    auto it = std::find_if(_catalogue.begin(), _catalogue.end(),
                           [&id](const StoreProduct& p) { return p.id == id; });
    if (it != _catalogue.end())
        return &*it;
    // With an open price any non-empty id is sold: an unknown one joins the catalogue here, which
    // is why this lookup changes state. Use the returned pointer before the next call, as a new
    // entry may move the others.
    if (_openPriceText.empty() || id.empty())
        return nullptr;
    _catalogue.push_back({id, "inapp", id, "sandbox product " + id, _openPrice, _openPriceText});
    return &_catalogue.back();
}

// A finished but unconsumed purchase is still held in the Google Play style, and no longer in the
// App Store style, where finishing closes it. Consuming ends the holding in both.
bool SandboxBilling::held(const Record& r) const {
    return r.purchase.state == PURCHASED && !r.consumed && (_style == Style::GooglePlay || !r.finished);
}

// The pointer leads into _records, so it must not be kept across newTransaction(), which adds to
// the list.
SandboxBilling::Record* SandboxBilling::ownedRecord(const std::string& productId) {
    for (auto& r : _records) {
        if (held(r) && r.purchase.productId == productId)
            return &r;
    }
    return nullptr;
}

bool SandboxBilling::owned(const std::string& productId) const {
    return const_cast<SandboxBilling*>(this)->ownedRecord(productId) != nullptr;
}

bool SandboxBilling::finished(const std::string& transactionId) const {
    return std::any_of(_records.begin(), _records.end(), [&transactionId](const Record& r) {
        return r.finished && r.purchase.transactionId == transactionId;
    });
}

std::vector<StorePurchase> SandboxBilling::transactions() const {
    std::vector<StorePurchase> all;
    for (const auto& r : _records)
        all.push_back(r.purchase);
    return all;
}

std::vector<StorePurchase> SandboxBilling::ownedPurchases(const char* state) const {
    std::vector<StorePurchase> result;
    for (const auto& r : _records) {
        if (held(r)) {
            result.push_back(r.purchase);
            // Only the copy is relabelled, as PURCHASED or RESTORED; the record keeps its own
            // state, which held() depends on.
            result.back().state = state;
        }
    }
    return result;
}

void SandboxBilling::setup(const std::string& publicKey) {
    restoreKeptRecords();
    Step step = nextStep("setup");
    std::string why;
    // The first reason that applies wins: no billing, then the script, then a missing key, which
    // matters in the Google Play style alone.
    if (!_exists)
        why = "no billing on this device";
    else if (step.kind != Step::Kind::Answer)
        why = step.message;
    else if (_style == Style::GooglePlay && publicKey.empty())
        why = "the application's public key is missing";
    later(step.delayMs, [this, why] {
        answered("setup", why.empty() ? "ready" : "failed: " + why);
        // A later set-up that fails reports its failure but does not make ready billing unready.
        _ready = _ready || why.empty();
        events().dispatch(why.empty() ? eventOf(SETUP_SUCCESS) : eventOf(SETUP_FAILURE, why));
        // What the player paid for in an earlier run and the game never
        // finished comes again, as after a restart of the phone's game.
        if (why.empty() && holdsUnfinishedOfAnEarlierRun())
            redeliverUnfinished();
    });
}

void SandboxBilling::queryProducts(const std::vector<std::string>& productIds) {
    Step step = nextStep("products");
    // Readiness is judged at the moment of the call, so a query made while the first setup() is
    // still waiting fails even if the set-up ends before it answers.
    if (!_ready || step.kind != Step::Kind::Answer) {
        failLater(step.delayMs, "products", PRODUCTS_FAILED, _ready ? step.message : "billing not set up",
                  step.code);
        return;
    }
    later(step.delayMs, [this, productIds] {
        BillingEvent loaded = eventOf(PRODUCTS_LOADED);
        // Ids the store does not sell are left out without failing the query: one known id of
        // three gives an event with one product.
        for (const auto& id : productIds) {
            if (const StoreProduct* p = product(id))
                loaded.products.push_back(*p);
        }
        answered("products", std::to_string(loaded.products.size()) + " of " +
                                 std::to_string(productIds.size()) + " sold");
        events().dispatch(loaded);
    });
}

void SandboxBilling::queryPurchases() {
    Step step = nextStep("purchases");
    if (!_ready || step.kind != Step::Kind::Answer) {
        failLater(step.delayMs, "purchases", GET_PURCHASES_FAILED,
                  _ready ? step.message : "billing not set up");
        return;
    }
    later(step.delayMs, [this] {
        BillingEvent complete = eventOf(GET_PURCHASES_COMPLETE);
        complete.purchases = ownedPurchases(PURCHASED);
        answered("purchases", std::to_string(complete.purchases.size()) + " owned");
        events().dispatch(complete);
    });
}

StorePurchase SandboxBilling::newTransaction(const std::string& productId, int quantity, const char* state) {
    const auto wallMs = static_cast<long long>(RealClock::systemWallMilliseconds());
    StorePurchase p;
    p.productId = productId;
    p.transactionId = newOrderId(wallMs);
    p.state = state;
    p.quantity = quantity;
    // Only a completed purchase gets a signed record; cancelled and failed ones keep the receipt
    // fields empty.
    if (std::string(state) == PURCHASED) {
        Value record = {{"orderId", p.transactionId}, {"packageName", PACKAGE_NAME},
                        {"productId", productId},     {"purchaseTime", wallMs},
                        {"purchaseState", 0},         {"purchaseToken", "sbx-token-" + p.transactionId},
                        {"quantity", quantity}};
        // Signature and receipt are both made from this exact text, so any change to it has to
        // come before them.
        p.originalJson = record.dump();
        p.signature = SandboxReceipt::sign(p.originalJson);
        p.receipt = SandboxReceipt::makeReceipt(p.originalJson);
    }
    _records.push_back({p});
    // Written before the caller dispatches the outcome, so a run that ends while the event is
    // handled still finds the purchase next time.
    keepRecords();
    return p;
}

bool SandboxBilling::purchase(const std::string& productId, int quantity) {
    // The one refusal given by the return value; later ones arrive as PURCHASE_FAILED events.
    if (!_ready)
        return false;
    Step step = nextStep("purchase");
    later(0, [this, step, productId, quantity] { answer(step, productId, quantity); });
    return true;
}

void SandboxBilling::answer(const Step& step, const std::string& productId, int quantity) {
    if (!product(productId)) {
        answered("purchase", "refused " + productId + ": not sold");
        events().dispatch(eventOf(PURCHASE_FAILED, "the store does not sell " + productId, ITEM_UNAVAILABLE));
        return;
    }
    if (Record* open = ownedRecord(productId)) {
        answered("purchase", "refused " + productId + ": owned already");
        // Copied because listeners run before it is used again, and the record may have moved or
        // changed by then.
        const StorePurchase unfinished = open->purchase;
        events().dispatch(eventOf(PURCHASE_FAILED, productId + " is owned already", ITEM_ALREADY_OWNED));
        // The App Store answers a purchase of a product whose transaction
        // is still open by delivering that transaction again.
        if (_style == Style::AppStore) {
            BillingEvent again = eventOf(PURCHASES_UPDATED);
            again.purchases = {unfinished};
            events().dispatch(again);
        }
        return;
    }
    BillingEvent purchasing = eventOf(PURCHASES_UPDATED);
    // This transaction has no id yet and is not recorded; settle() makes the real one when the
    // dialog ends.
    StorePurchase pending;
    pending.productId = productId;
    pending.state = PURCHASING;
    purchasing.purchases = {pending};
    events().dispatch(purchasing);

    later(step.delayMs, [this, step, productId, quantity] { settle(step, productId, quantity); });
}

// How the player's purchase dialog ended.
void SandboxBilling::settle(const Step& step, const std::string& productId, int quantity) {
    BillingEvent outcome = eventOf(PURCHASES_UPDATED);
    if (step.kind == Step::Kind::Answer) {
        outcome.purchases = {newTransaction(productId, quantity, PURCHASED)};
        answered("purchase", "approved " + productId + " as order " + outcome.purchases[0].transactionId);
    } else if (step.kind == Step::Kind::Cancel) {
        outcome.purchases = {newTransaction(productId, quantity, CANCELLED)};
        answered("purchase", "cancelled " + productId + " by the player");
    } else {
        // A failure with a code is the store's error event; without one the
        // transaction itself failed.
        if (!step.code.empty())
            outcome = eventOf(PURCHASE_FAILED, step.message, step.code);
        outcome.message = step.message;
        // Added in both failure cases, so the store's error event also carries the failed
        // transaction.
        outcome.purchases = {newTransaction(productId, quantity, FAILED)};
        answered("purchase", "failed " + productId + ": " + step.message);
    }
    events().dispatch(outcome);
}

void SandboxBilling::finishPurchase(const StorePurchase& purchase) {
    Step step = nextStep("finish");
    later(step.delayMs, [this, step, purchase] {
        auto it = std::find_if(_records.begin(), _records.end(), [&purchase](const Record& r) {
            // An empty id matches nothing, as with the PURCHASING entry, which is sent out without
            // one.
            return !purchase.transactionId.empty() && r.purchase.transactionId == purchase.transactionId;
        });
        // Starts as the unknown-transaction failure, which stands if no record matches; a match
        // turns it into success or into the script's message.
        BillingEvent event = eventOf(FINISH_FAILED, "unknown transaction");
        if (it != _records.end() && step.kind == Step::Kind::Answer) {
            it->finished = true;
            keepRecords();
            event = eventOf(FINISH_SUCCESS);
        } else if (it != _records.end()) {
            event.message = step.message;
        }
        answered("finish", (event.type == FINISH_SUCCESS ? "finished " : "failed: " + event.message + " ") +
                               purchase.productId);
        event.purchases = {purchase};
        events().dispatch(event);
    });
}

void SandboxBilling::consumePurchase(const std::string& productId) {
    Step step = nextStep("consume");
    later(step.delayMs, [this, step, productId] {
        // Looked up by product, not by transaction, and under held(): in the App Store style a
        // finished purchase counts as not owned here.
        Record* record = ownedRecord(productId);
        if (!record || step.kind != Step::Kind::Answer) {
            std::string why = record ? step.message : productId + " is not owned";
            answered("consume", "failed: " + why);
            events().dispatch(eventOf(CONSUME_FAILED, why, step.code));
            return;
        }
        record->consumed = true;
        keepRecords();
        answered("consume", "consumed " + productId);
        BillingEvent consumed = eventOf(CONSUME_SUCCESS);
        consumed.purchases = {record->purchase};
        events().dispatch(consumed);
    });
}

void SandboxBilling::restorePurchases() {
    // Takes no scripted step and does not check for setup(), so there is no failure event; with
    // nothing held the event carries an empty list.
    later(0, [this] {
        BillingEvent restored = eventOf(PURCHASES_UPDATED);
        restored.purchases = ownedPurchases(RESTORED);
        answered("restore", std::to_string(restored.purchases.size()) + " restored");
        events().dispatch(restored);
    });
}

void SandboxBilling::redeliverUnfinished() {
    later(0, [this] {
        BillingEvent again = eventOf(PURCHASES_UPDATED);
        for (const auto& r : _records) {
            // Covers this run's open purchases as well as earlier ones, though setup() calls this
            // only when an earlier one is open.
            if (r.purchase.state == PURCHASED && !r.finished)
                again.purchases.push_back(r.purchase);
        }
        if (again.purchases.empty())
            return;
        answered("redeliver", std::to_string(again.purchases.size()) + " unfinished delivered again");
        events().dispatch(again);
    });
}

}  // namespace platform
