#include "single/view/screens/StartScreen.h"

#include <algorithm>

#include "core/events/ScreenEvent.h"
#include "core/utils/LogUtil.h"
#include "single/Context.h"
#include "single/controller/AssetsMap.h"
#include "single/model/UserModel.h"
#include "single/view/GameApp.h"

namespace dromly {

Screen::AssetList StartScreen::getRequiredAssets(const platform::Value&) {
    return AssetsMap::getStartAssets();
}

Screen::AssetList StartScreen::getAssetsToUnload() {
    return AssetsMap::getStartAssets();
}

void StartScreen::updateProgress(double ratio) {
    _progress = std::clamp(ratio, 0.0, 1.0);
}

void StartScreen::moveToMap() {
    platform::Value change;
    if (Context::userModel().maxCompletedLevel() == 0)
        change = {{"screenName", GameApp::GAME_SCREEN},
                  {"initObj", {{"level", 1}, {"boosters", platform::Value::array()}}}};
    else
        change = {{"screenName", GameApp::MAP_SCREEN}};
    ScreenEvent event(ScreenEvent::CHANGE_SCREEN, change);
    Context::dispatcher()->dispatchEvent(event);
}

void StartScreen::showButtons() {
    if (!Context::isMobile())
        return;
    _buttonsShown = true;
    LogUtil::log("StartScreen", "showButtons");
}

}  // namespace dromly
