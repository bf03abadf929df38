#include "single/model/AdsModel.h"

namespace dromly {

void AdsModel::trackEvent(const std::string& eventName, const platform::Value& data) {
    (void)eventName;
    (void)data;
}

}  // namespace dromly
