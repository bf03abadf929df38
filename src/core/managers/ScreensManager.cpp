/*
 * Switches between named screens in answer to events on a dispatcher. The constructor subscribes
 * onChangeScreen(), which hides the current screen, looks up the requested one, announces the load
 * and hands its asset list to the loader; the loader's completion leads to showLoaded(), which
 * displays the screen and announces it. Requests are numbered through _switch, and the completion
 * compares numbers before it shows anything. A screen has to be registered before it is requested,
 * as an unknown name leaves no current screen.
 */
#include "core/managers/ScreensManager.h"

#include <stdexcept>
#include <utility>

#include "core/events/ScreenEvent.h"
#include "core/managers/LayersManager.h"
#include "core/ui/Screen.h"
#include "core/utils/LogUtil.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/EventDispatcher.h"

namespace dromly {

ScreensManager::ScreensManager(LayersManager* root, platform::EventDispatcher& dispatcher,
                               AssetsLoader assets, int32_t layerNo)
    : ScreensManager(root, nullptr, dispatcher, std::move(assets), layerNo) {}

ScreensManager::ScreensManager(platform::DisplayObjectContainer* root, platform::EventDispatcher& dispatcher,
                               AssetsLoader assets)
    : ScreensManager(nullptr, root, dispatcher, std::move(assets), 0) {}

ScreensManager::ScreensManager(LayersManager* layers, platform::DisplayObjectContainer* container,
                               platform::EventDispatcher& dispatcher, AssetsLoader assets, int32_t layerNo)
    : _layers(layers),
      _container(container),
      _layerNo(layerNo),
      _dispatcher(dispatcher),
      _assets(std::move(assets)) {
    // The two public constructors each pass one null parent, so this catches a null root from
    // either. putOnDisplayList() relies on it when it uses _container without a check.
    if (!_layers && !_container)
        throw std::invalid_argument("Invalid screens parent");
    _dispatcher.addEventListener(ScreenEvent::CHANGE_SCREEN, this, &ScreensManager::onChangeScreen);
}

ScreensManager::~ScreensManager() {
    // The bus may outlive the manager; the listener lapses with it.
    _lifetime.end();
}

void ScreensManager::registerScreen(const std::string& name, std::shared_ptr<Screen> instance) {
    // Visibility mode leaves a screen where it is, so one that is already on display has to start
    // hidden or it would be seen before its first switch.
    if (instance && DISPLAY_MODE == VISIBILITY_MODE)
        instance->setVisible(false);
    _screens[name] = std::move(instance);
}

std::shared_ptr<Screen> ScreensManager::getScreen(const std::string& name) const {
    auto found = _screens.find(name);
    return found == _screens.end() ? nullptr : found->second;
}

bool ScreensManager::hasScreen(const std::string& name) const {
    // A name registered with a null pointer counts as absent, just as it does in onChangeScreen().
    return getScreen(name) != nullptr;
}

void ScreensManager::onChangeScreen(platform::Event& event) {
    // A plain event of that type carries its fields in its data object.
    auto* request = dynamic_cast<ScreenEvent*>(&event);
    ScreenEvent fromData(event.type(), event.data());
    if (!request)
        request = &fromData;
    const std::string name = request->screenName().value_or("");
    const platform::Value initObj = request->initObj();

    // Counted up before the lookup, so even a request for an unknown screen makes a load still
    // under way lapse.
    ++_switch;
    hideCurrent();
    auto screen = getScreen(name);
    if (!screen) {
        LogUtil::log("Error: Unknown screen!");
        // The old screen is already hidden here. Clearing the pointer keeps hideCurrent() from
        // hiding it a second time on the next request.
        _currentScreen = nullptr;
        return;
    }
    // Set before the load is announced, so listeners that ask for the current screen already get
    // the new one.
    _currentScreen = screen;
    _currentScreenName = name;
    _currentInitObj = initObj;
    sendScreenEvent(ScreenEvent::LOAD_SCREEN, name);

    const uint64_t thisSwitch = _switch;
    const platform::LifetimeRef alive = lifetime();
    auto onLoaded = [this, screen, name, thisSwitch, alive] {
        // The lifetime is tested first because _switch belongs to a manager that may be gone. If
        // switch 4 is still loading when switch 5 arrives, the completion of 4 compares 4 with 5
        // and does nothing.
        if (alive.alive() && thisSwitch == _switch)
            showLoaded(screen, name);
    };
    const AssetList required = screen->getRequiredAssets(initObj);
    if (_assets.loadAssets)
        _assets.loadAssets(required, onLoaded);
    else
        onLoaded();
}

void ScreensManager::hideCurrent() {
    if (!_currentScreen)
        return;
    auto screen = getScreen(_currentScreenName);
    if (!screen)
        return;
    if (DISPLAY_MODE == DISPLAY_LIST_MODE) {
        if (auto* parent = screen->parent())
            parent->removeChild(screen.get());
    } else {
        screen->setVisible(false);
    }
    screen->hide();
    // Assets go only after the screen is off display and hide() has run, and only under
    // LOAD_AND_UNLOAD.
    if (LOADING_POLICY == LOAD_AND_UNLOAD && _assets.removeAssets)
        _assets.removeAssets(screen->getAssetsToUnload());
    screen->forceAssetsToUnload();
    // A screen becomes current before its assets are loaded, so ON_HIDE can come for one that
    // never sent ON_SHOW.
    sendScreenEvent(ScreenEvent::ON_HIDE, _currentScreenName);
}

void ScreensManager::showLoaded(const std::shared_ptr<Screen>& screen, const std::string& name) {
    if (DISPLAY_MODE == DISPLAY_LIST_MODE)
        putOnDisplayList(screen);
    else
        screen->setVisible(true);
    screen->show(_currentInitObj);
    // Sent after show(), so listeners find the screen displayed and initialised.
    sendScreenEvent(ScreenEvent::ON_SHOW, name);
    sendScreenEvent(ScreenEvent::SCREEN_READY, name);
}

void ScreensManager::putOnDisplayList(const std::shared_ptr<Screen>& screen) {
    if (_layers)
        _layers->addChild(screen, _layerNo);
    else
        _container->addChild(screen);
}

void ScreensManager::sendScreenEvent(const std::string& type, const std::string& name) {
    ScreenEvent event(type, platform::Value{{"screenName", name}});
    _dispatcher.dispatchEvent(event);
}

}  // namespace dromly
