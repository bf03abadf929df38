#include "core/ui/Screen.h"

namespace dromly {

void Screen::show(const platform::Value& initObj) {
    _initObj = initObj;
}

Screen::AssetList Screen::getRequiredAssets(const platform::Value&) {
    return {};
}

Screen::AssetList Screen::getAssetsToUnload() {
    return {};
}

}  // namespace dromly
