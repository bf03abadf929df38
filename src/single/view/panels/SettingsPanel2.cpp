#include "single/view/panels/SettingsPanel2.h"

namespace dromly {

void SettingsPanel2::init() {
    _initialized = true;
}

}  // namespace dromly
