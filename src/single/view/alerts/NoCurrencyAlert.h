#pragma once

#include <string>

#include "core/ui/Button.h"
#include "single/view/alerts/SystemAlert.h"

namespace dromly {

// Told to a player short of coins (or cash) for what they asked for: the
// add button leads to the shop of that currency. Opened with the currency's
// word or with {currency}. A level under it waits until it has closed.
class NoCurrencyAlert : public SystemAlert {
public:
    static inline const std::string COINS = "coins";
    static inline const std::string CASH = "cash";

    NoCurrencyAlert() : SystemAlert("NoCurrencyAlert") {}

    // "cash" or "coins": whatever else the input names is taken as coins,
    // whose texts the alert shows then, so the shop it opens matches them.
    const std::string& currency() const { return _currency; }
    Button* addCurrencyButton() const { return _addCurrencyButton.get(); }
    Button* cancelButton() const { return _cancelButton.get(); }

    // The level runs again before the alert leaves.
    void close(CloseCallback onClose = nullptr) override;

protected:
    void createChildren() override;

private:
    static std::string currencyOf(const platform::Value& input);
    void addCurrency();

    std::string _currency = COINS;
    ButtonPtr _addCurrencyButton;
    ButtonPtr _cancelButton;
    bool _resumed = false;
};

}  // namespace dromly
