#include "single/model/AdMediationModel.h"

#include "core/utils/LogUtil.h"

namespace dromly {

void AdMediationModel::init() {
    if (_initialising || _started || _placements.empty())
        return;
    _initialising = true;
    LogUtil::log("AdMediationModel", "init", _placements.size(), "placements");
}

}  // namespace dromly
