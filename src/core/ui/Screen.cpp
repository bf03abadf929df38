/*
 * Keeps the input a screen is shown with and, when it is hidden under the load-and-unload policy,
 * removes its children and clears the built flag.
 */
#include "core/ui/Screen.h"

#include "core/managers/ScreensManager.h"

namespace dromly {

void Screen::hide() {
    if (ScreensManager::LOADING_POLICY == ScreensManager::LOAD_AND_UNLOAD && _created)
        unbuild();
}

void Screen::unbuild() {
    removeChildren(0, -1, true);
    _created = false;
}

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
