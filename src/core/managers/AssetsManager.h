#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/managers/TextureSource.h"
#include "platform/anim/Armature.h"
#include "platform/anim/Bundle.h"
#include "platform/anim/BundleConverter.h"
#include "platform/anim/GAFClip.h"
#include "platform/anim/SkeletalFactory.h"
#include "platform/anim/WorldClock.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/DataLoader.h"
#include "platform/display/Texture.h"
#include "platform/signal/Lifetime.h"
#include "platform/value/Value.h"

namespace platform {
class Clock;
class DisplayObject;
class Image;
struct Matrix;
class Stage;
}  // namespace platform

namespace dromly {

// Every graphic asset of the running game: single textures, atlases,
// animation bundles, skeletal data with their atlases and pictures fetched at
// run time. Assets are known by their file name alone (no folder, extension
// or query), so two files of one name are one asset. Lists load with one
// progress and one completion callback; a list asked for while another loads
// joins that load and takes over its callbacks. Textures belong to the
// manager: others show them and release them only through `removeAssets`.
class AssetsManager : public TextureSource {
public:
    // Written by the loading chain before the first list is loaded.
    static inline std::string BASE_PATH = ".";
    static inline std::string REMOTE_BASE_PATH = ".";
    static inline std::int32_t GRAPHICS_REV = 0;
    static inline std::int32_t DATA_REV = 0;
    static inline std::int32_t EXPERIMENT_DATA_REV = 0;
    // Where the application package lies on this machine: addresses that are
    // neither downloads nor absolute paths are read from inside it.
    static inline std::string PACKAGE_PATH = ".";
    static inline const std::string REMOTE_MARKER = ":::remote:::";
    // The vector-clip libraries of a list are skipped with a log line.
    static inline const std::string VECTOR_CLIP_EXTENSION = "swf";

    struct AssetEntry {
        std::string name;
        std::string extension;
        std::string path;
    };

    using Callback = std::function<void()>;
    using ProgressCallback = std::function<void(double ratio)>;
    using DataCallback = std::function<void(platform::DataLoader& loader)>;
    using ErrorCallback = std::function<void(const std::string& message)>;
    using TextureCallback = std::function<void(const platform::TexturePtr& texture)>;

    AssetsManager(platform::Stage& stage, platform::Clock& clock);
    ~AssetsManager() override;
    AssetsManager(const AssetsManager&) = delete;
    AssetsManager& operator=(const AssetsManager&) = delete;

    // base + path, then "?rev=" and the revision unless it is 0.
    static std::string completePath(const std::string& path, const std::string& base,
                                    std::int32_t revision = 0);
    // The entry of a requested path: marker resolved, revision added.
    static AssetEntry assetEntry(const std::string& path);

    // True when something was enqueued or the assets asked for are still
    // loading; false when all were there (and the callbacks ran at once).
    bool loadAssets(const std::vector<std::string>& paths, Callback onComplete = {},
                    ProgressCallback onProgress = {});
    void removeAssets(const std::vector<std::string>& paths);
    bool isLoading() const { return _isLoading; }
    // The names enqueued and not yet usable, in request order.
    std::vector<std::string> pendingNames() const;

    platform::TexturePtr getTexture(const std::string& name) override;
    bool hasTexture(const std::string& name) const { return _assetManager->getTexture(name) != nullptr; }
    std::vector<platform::TexturePtr> getTextures(const std::string& prefix) const;

    // The bundle defaults to the animation's own name.
    std::shared_ptr<platform::GAFClip> createGAFAnimation(const std::string& animation,
                                                          const std::string& bundle = {}) const;
    bool hasGAFAnimation(const std::string& animation, const std::string& bundle = {}) const;
    platform::TexturePtr getGAFTexture(const std::string& region, const std::string& animation,
                                       const std::string& bundle = {}) const;
    bool hasGAFBundle(const std::string& bundle) const { return _converters.contains(bundle); }

    // A table (object or list) of skeleton data objects, each with its `name`.
    void registerSkeletalAnimations(const platform::Value& table);
    const std::vector<std::string>& skeletalDataNames() const { return _skeletalDataNames; }
    // Put on the skeletal clock when built; the caller keeps it.
    platform::ArmaturePtr createArmature(const std::string& armature, const std::string& atlas);
    void disposeArmature(const platform::ArmaturePtr& armature);
    bool hasArmature(const std::string& armature) const { return _skeletalFactory.hasArmature(armature); }
    bool hasSkeletalAtlas(const std::string& atlas) const { return _skeletalFactory.hasTextureAtlas(atlas); }
    platform::WorldClock& worldClock() { return *_worldClock; }

    // The address exactly as passed; both a failed read and a failed
    // download go to the error callback. Returned already started.
    platform::DataLoaderPtr loadData(const std::string& address, DataCallback onComplete,
                                     ErrorCallback onError = {}, const std::string& format = "text");
    // None for an empty address or a picture held already (applied at once).
    // The frame is held weakly: one gone before the picture arrives is left alone.
    platform::DataLoaderPtr loadPhoto(const std::string& address,
                                      const std::shared_ptr<platform::Image>& frame = nullptr,
                                      TextureCallback onComplete = {}, ErrorCallback onError = {});
    // The object as a texture held under the name (a texture held under it already is returned).
    platform::TexturePtr rasterize(const std::string& name, platform::DisplayObject* object,
                                   bool transparent = true, bool smoothing = true,
                                   const platform::Matrix* matrix = nullptr);

    // This runtime has no vector-clip libraries: the load reports an error.
    void loadVectorClip(const std::string& name, const std::string& path, Callback onComplete = {},
                        ErrorCallback onError = {});
    bool hasVectorClip(const std::string&) const { return false; }

    platform::AssetStore& assetStore() { return *_assetManager; }

private:
    enum class Kind { Texture, Atlas, Bundle, Other };
    static Kind kindOf(const AssetEntry& entry);

    bool isMissing(const AssetEntry& entry) const;
    bool isPending(const std::string& name) const;
    void handleProgress(double ratio);
    void convertBundle(const std::string& name);
    void onConverted(const std::string& name, const platform::BundleConverterPtr& converter);
    void dropPending(const std::string& name);
    void finish();
    static void applyTexture(const platform::TexturePtr& texture, platform::Image* frame,
                             const TextureCallback& onComplete);
    platform::AssetSource source() const;

    platform::Stage& _stage;
    platform::Clock& _clock;
    std::unique_ptr<platform::AssetStore> _assetManager;
    std::vector<AssetEntry> _pendingAssets;
    std::map<std::string, platform::BundlePtr> _converters;
    std::map<std::string, platform::BundleConverterPtr> _converting;
    platform::SkeletalFactory _skeletalFactory;
    std::vector<std::string> _skeletalDataNames;
    platform::WorldClockPtr _worldClock;
    Callback _completeCallback = [] {};
    ProgressCallback _progressCallback = [](double) {};
    bool _isLoading = false;
    platform::Lifetime _lifetime;
};

}  // namespace dromly
