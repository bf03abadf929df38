#include "single/view/components/BoostersSelector.h"

namespace dromly {

BoostersSelector::BoostersSelector(int32_t levelNo) : _levelNo(levelNo) {}

std::vector<std::string> BoostersSelector::selectedBoosters() const {
    return _remembered;
}

void BoostersSelector::clearSelectedBoosters() {
    _remembered.clear();
}

}  // namespace dromly
