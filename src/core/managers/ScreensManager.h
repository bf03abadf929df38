#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/signal/Lifetime.h"
#include "platform/value/Value.h"

namespace platform {
class DisplayObjectContainer;
class Event;
class EventDispatcher;
}  // namespace platform

namespace dromly {

class LayersManager;
class Screen;

// Keeps the game's screens by name and switches to the one a "changeScreen"
// on the bus names: the current screen is hidden, the new one's assets are
// loaded, then it is shown. When nothing is missing the whole switch happens
// inside the dispatch of "changeScreen".
class ScreensManager {
public:
    static inline const std::string DISPLAY_LIST_MODE = "displayListMode";
    static inline const std::string VISIBILITY_MODE = "visibilityMode";
    static inline const std::string ONE_TIME_LOADING = "oneTimeLoading";
    static inline const std::string LAZY_LOADING = "lazyLoading";
    static inline const std::string LOAD_AND_UNLOAD = "loadAndUnload";

    // Display-list mode puts a screen on its layer only while it is shown;
    // visibility mode only switches it visible and leaves it where it is.
    static inline std::string DISPLAY_MODE = VISIBILITY_MODE;
    static inline std::string LOADING_POLICY = LAZY_LOADING;

    using AssetList = std::vector<std::string>;
    // What the manager needs of the asset manager. `loadAssets` must call its
    // completion once every listed asset is present (at once when none is
    // missing). Without a loader, screens ask for nothing and show at once.
    struct AssetsLoader {
        std::function<bool(const AssetList& paths, std::function<void()> onComplete)> loadAssets;
        std::function<void(const AssetList& paths)> removeAssets;
    };

    // Screens go on layer `layerNo` of the layers manager. Throws
    // std::invalid_argument without a root.
    ScreensManager(LayersManager* root, platform::EventDispatcher& dispatcher, AssetsLoader assets,
                   int32_t layerNo = 0);
    // Screens go into the container.
    ScreensManager(platform::DisplayObjectContainer* root, platform::EventDispatcher& dispatcher,
                   AssetsLoader assets);
    ~ScreensManager();
    ScreensManager(const ScreensManager&) = delete;
    ScreensManager& operator=(const ScreensManager&) = delete;

    // Replaces an earlier screen of that name without hiding or disposing it.
    void registerScreen(const std::string& name, std::shared_ptr<Screen> instance);
    std::shared_ptr<Screen> getScreen(const std::string& name) const;
    bool hasScreen(const std::string& name) const;

    const std::shared_ptr<Screen>& currentScreen() const { return _currentScreen; }
    const std::string& currentScreenName() const { return _currentScreenName; }
    const platform::Value& currentInitObj() const { return _currentInitObj; }

    platform::LifetimeRef lifetime() const { return _lifetime.ref(); }

private:
    ScreensManager(LayersManager* layers, platform::DisplayObjectContainer* container,
                   platform::EventDispatcher& dispatcher, AssetsLoader assets, int32_t layerNo);
    void onChangeScreen(platform::Event& event);
    void hideCurrent();
    void showLoaded(const std::shared_ptr<Screen>& screen, const std::string& name);
    void sendScreenEvent(const std::string& type, const std::string& name);
    void putOnDisplayList(const std::shared_ptr<Screen>& screen);

    LayersManager* _layers;
    platform::DisplayObjectContainer* _container;
    int32_t _layerNo;
    platform::EventDispatcher& _dispatcher;
    AssetsLoader _assets;
    std::map<std::string, std::shared_ptr<Screen>> _screens;
    std::shared_ptr<Screen> _currentScreen;
    std::string _currentScreenName;
    platform::Value _currentInitObj;
    // A switch is numbered so that the completion of a load that a newer
    // request overtook does not show the screen it was loading for.
    uint64_t _switch = 0;
    platform::Lifetime _lifetime;
};

}  // namespace dromly
