/*
 * Sets up the rewarded video bar for coins and adds the item's amount to its ready label.
 */
#include "single/view/bars/AdCoinsBar.h"

#include "single/model/AdMediationModel.h"

namespace dromly {

AdCoinsBar::AdCoinsBar() : RewardedAdBar(AdMediationModel::AD_COINS, "AdCoinsBar", "icons/coins6") {}

std::string AdCoinsBar::readyLabel(const platform::Value& item) const {
    return FREE + " +" + amountOf(item);
}

}  // namespace dromly
