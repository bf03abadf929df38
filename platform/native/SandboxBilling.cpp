#include "platform/native/SandboxBilling.h"

#include <algorithm>
#include <cstdio>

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

}  // namespace

void SandboxBilling::emitLater(double delayMs, BillingEvent event) {
    later(delayMs, [this, event = std::move(event)] { events().dispatch(event); });
}

const StoreProduct* SandboxBilling::product(const std::string& id) {
    auto it = std::find_if(_catalogue.begin(), _catalogue.end(),
                           [&id](const StoreProduct& p) { return p.id == id; });
    if (it != _catalogue.end())
        return &*it;
    if (_openPriceText.empty() || id.empty())
        return nullptr;
    _catalogue.push_back({id, "inapp", id, "sandbox product " + id, _openPrice, _openPriceText});
    return &_catalogue.back();
}

bool SandboxBilling::held(const Record& r) const {
    return r.purchase.state == PURCHASED && !r.consumed && (_style == Style::GooglePlay || !r.finished);
}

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
            result.back().state = state;
        }
    }
    return result;
}

void SandboxBilling::setup(const std::string& publicKey) {
    Step step = nextStep("setup");
    if (!_exists || step.kind != Step::Kind::Answer) {
        emitLater(step.delayMs, eventOf(SETUP_FAILURE, _exists ? step.message : "no billing on this device"));
    } else if (_style == Style::GooglePlay && publicKey.empty()) {
        emitLater(step.delayMs, eventOf(SETUP_FAILURE, "the application's public key is missing"));
    } else {
        later(step.delayMs, [this] {
            _ready = true;
            events().dispatch(eventOf(SETUP_SUCCESS));
        });
    }
}

void SandboxBilling::queryProducts(const std::vector<std::string>& productIds) {
    Step step = nextStep("products");
    if (!_ready || step.kind != Step::Kind::Answer) {
        emitLater(step.delayMs,
                  eventOf(PRODUCTS_FAILED, _ready ? step.message : "billing not set up", step.code));
        return;
    }
    BillingEvent loaded = eventOf(PRODUCTS_LOADED);
    for (const auto& id : productIds) {
        if (const StoreProduct* p = product(id))
            loaded.products.push_back(*p);
    }
    emitLater(step.delayMs, std::move(loaded));
}

void SandboxBilling::queryPurchases() {
    Step step = nextStep("purchases");
    if (!_ready || step.kind != Step::Kind::Answer) {
        emitLater(step.delayMs, eventOf(GET_PURCHASES_FAILED, _ready ? step.message : "billing not set up"));
        return;
    }
    later(step.delayMs, [this] {
        BillingEvent complete = eventOf(GET_PURCHASES_COMPLETE);
        complete.purchases = ownedPurchases(PURCHASED);
        events().dispatch(complete);
    });
}

StorePurchase SandboxBilling::newTransaction(const std::string& productId, int quantity, const char* state) {
    char order[32];
    std::snprintf(order, sizeof order, "SBX.%04zu-%04zu", _records.size() + 1,
                  (_records.size() * 7919) % 10000);
    StorePurchase p;
    p.productId = productId;
    p.transactionId = order;
    p.state = state;
    p.quantity = quantity;
    if (std::string(state) == PURCHASED) {
        Value record = {{"orderId", p.transactionId}, {"packageName", PACKAGE_NAME},
                        {"productId", productId},     {"purchaseTime", static_cast<long long>(now())},
                        {"purchaseState", 0},         {"purchaseToken", "sbx-token-" + p.transactionId},
                        {"quantity", quantity}};
        p.originalJson = record.dump();
        p.signature = SandboxReceipt::sign(p.originalJson);
        p.receipt = SandboxReceipt::makeReceipt(p.originalJson);
    }
    _records.push_back({p});
    return p;
}

bool SandboxBilling::purchase(const std::string& productId, int quantity) {
    if (!_ready)
        return false;
    Step step = nextStep("purchase");
    later(0, [this, step, productId, quantity] { answer(step, productId, quantity); });
    return true;
}

void SandboxBilling::answer(const Step& step, const std::string& productId, int quantity) {
    if (!product(productId)) {
        events().dispatch(eventOf(PURCHASE_FAILED, "the store does not sell " + productId, ITEM_UNAVAILABLE));
        return;
    }
    if (ownedRecord(productId)) {
        events().dispatch(eventOf(PURCHASE_FAILED, productId + " is owned already", ITEM_ALREADY_OWNED));
        return;
    }
    BillingEvent purchasing = eventOf(PURCHASES_UPDATED);
    StorePurchase pending;
    pending.productId = productId;
    pending.state = PURCHASING;
    purchasing.purchases = {pending};
    events().dispatch(purchasing);

    later(step.delayMs, [this, step, productId, quantity] {
        BillingEvent outcome = eventOf(PURCHASES_UPDATED);
        if (step.kind == Step::Kind::Answer) {
            log("purchase of " + productId + " approved");
            outcome.purchases = {newTransaction(productId, quantity, PURCHASED)};
        } else if (step.kind == Step::Kind::Cancel) {
            outcome.purchases = {newTransaction(productId, quantity, CANCELLED)};
        } else if (step.code.empty()) {
            outcome.purchases = {newTransaction(productId, quantity, FAILED)};
            outcome.message = step.message;
        } else {
            outcome = eventOf(PURCHASE_FAILED, step.message, step.code);
            outcome.purchases = {newTransaction(productId, quantity, FAILED)};
        }
        events().dispatch(outcome);
    });
}

void SandboxBilling::finishPurchase(const StorePurchase& purchase) {
    Step step = nextStep("finish");
    later(step.delayMs, [this, step, purchase] {
        auto it = std::find_if(_records.begin(), _records.end(), [&purchase](const Record& r) {
            return !purchase.transactionId.empty() && r.purchase.transactionId == purchase.transactionId;
        });
        BillingEvent event = eventOf(FINISH_FAILED, "unknown transaction");
        if (it != _records.end() && step.kind == Step::Kind::Answer) {
            it->finished = true;
            event = eventOf(FINISH_SUCCESS);
        } else if (it != _records.end()) {
            event.message = step.message;
        }
        event.purchases = {purchase};
        events().dispatch(event);
    });
}

void SandboxBilling::consumePurchase(const std::string& productId) {
    Step step = nextStep("consume");
    later(step.delayMs, [this, step, productId] {
        Record* record = ownedRecord(productId);
        if (!record || step.kind != Step::Kind::Answer) {
            events().dispatch(
                eventOf(CONSUME_FAILED, record ? step.message : productId + " is not owned", step.code));
            return;
        }
        record->consumed = true;
        BillingEvent consumed = eventOf(CONSUME_SUCCESS);
        consumed.purchases = {record->purchase};
        events().dispatch(consumed);
    });
}

void SandboxBilling::restorePurchases() {
    later(0, [this] {
        BillingEvent restored = eventOf(PURCHASES_UPDATED);
        restored.purchases = ownedPurchases(RESTORED);
        events().dispatch(restored);
    });
}

void SandboxBilling::redeliverUnfinished() {
    later(0, [this] {
        BillingEvent again = eventOf(PURCHASES_UPDATED);
        for (const auto& r : _records) {
            if (r.purchase.state == PURCHASED && !r.finished)
                again.purchases.push_back(r.purchase);
        }
        if (!again.purchases.empty())
            events().dispatch(again);
    });
}

}  // namespace platform
