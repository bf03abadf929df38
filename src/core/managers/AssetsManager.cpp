/*
 * Turns lists of asset paths into usable textures, atlases and animation bundles, and also serves
 * skeletal animations, run-time pictures and rasterized objects. loadAssets resolves the paths,
 * queues what is absent and records it as pending. When the queue is done, handleProgress releases
 * the plain files and sends bundles to a delayed conversion that ends in onConverted. Once nothing
 * is pending, finish runs the callbacks. Asynchronous steps carry a reference to one shared
 * lifetime, so a late answer does not touch a destroyed manager.
 */
#include "core/managers/AssetsManager.h"

#include <algorithm>
#include <cctype>

#include "core/service/ServiceCaller.h"
#include "core/utils/LogUtil.h"
#include "core/utils/StringUtil.h"
#include "platform/anim/SkeletalParser.h"
#include "platform/clock/Clock.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Event.h"
#include "platform/display/Image.h"
#include "platform/display/Matrix.h"
#include "platform/display/RenderTexture.h"
#include "platform/display/Stage.h"
#include "platform/render/TextureLoader.h"

namespace dromly {

namespace {

// The bundle's conversion starts this long after its download, once the
// 0.9 progress report has been shown.
constexpr double CONVERSION_DELAY_MS = 10;
// Downloads fill this part of the bar: a queue ratio of 0.5 is reported as 0.45, a full queue as
// 0.9. The final 1 comes from finish, after the bundles are converted.
constexpr double FILES_SHARE = 0.9;

// The unsigned char parameter matters: std::tolower is undefined for negative char values other
// than EOF.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Returns a reference to one of its arguments, so use the result only while both still live.
const std::string& orDefault(const std::string& bundle, const std::string& animation) {
    return bundle.empty() ? animation : bundle;
}

}  // namespace

// source() reads _clock while _assetManager is being built, so _clock must stay declared before it
// in the class.
AssetsManager::AssetsManager(platform::Stage& stage, platform::Clock& clock)
    : _stage(stage),
      _clock(clock),
      _assetManager(std::make_unique<platform::AssetStore>(source(), 1.0f, false)),
      _worldClock(std::make_shared<platform::WorldClock>()) {
    _stage.juggler().add(_worldClock);
}

AssetsManager::~AssetsManager() {
    // Ended first, so callbacks still under way find the manager gone before its members are torn
    // down.
    _lifetime.end();
    _stage.juggler().remove(_worldClock.get());
}

// The HTTP client is looked up when the lambda runs, not when the source is built.
platform::AssetSource AssetsManager::source() const {
    return {&_clock, [] { return ServiceCaller::httpClient(); }, PACKAGE_PATH};
}

std::string AssetsManager::completePath(const std::string& path, const std::string& base,
                                        std::int32_t revision) {
    std::string address = StringUtil::joinPath(base, path);
    if (revision != 0)
        address += "?rev=" + std::to_string(revision);
    return address;
}

// With GRAPHICS_REV 5, ":::remote:::img/hero.png" loses its marker, is joined to REMOTE_BASE_PATH
// and ends in "?rev=5"; its name is "hero". The marker is found anywhere in the path, and only its
// first occurrence is removed.
AssetsManager::AssetEntry AssetsManager::assetEntry(const std::string& path) {
    std::string plain = path;
    const std::string* base = &BASE_PATH;
    if (auto marker = plain.find(REMOTE_MARKER); marker != std::string::npos) {
        plain.erase(marker, REMOTE_MARKER.size());
        base = &REMOTE_BASE_PATH;
    }
    return {platform::AssetStore::nameOf(plain), platform::AssetStore::extensionOf(plain),
            completePath(plain, *base, GRAPHICS_REV)};
}

// The extension alone decides, in any letter case, so "PNG" and "png" are both textures.
AssetsManager::Kind AssetsManager::kindOf(const AssetEntry& entry) {
    std::string extension = lower(entry.extension);
    if (extension == "png" || extension == "atf" || extension == "jpg")
        return Kind::Texture;
    if (extension == "xml")
        return Kind::Atlas;
    if (extension == "zip")
        return Kind::Bundle;
    return Kind::Other;
}

bool AssetsManager::isMissing(const AssetEntry& entry) const {
    switch (kindOf(entry)) {
        case Kind::Texture:
            // A picture also counts as present when an atlas has its name, as with an atlas's own
            // sheet.
            return !_assetManager->hasSingleTexture(entry.name) &&
                   !_assetManager->getTextureAtlas(entry.name);
        case Kind::Atlas:
            return !_assetManager->getTextureAtlas(entry.name);
        case Kind::Bundle:
            // Bytes alone are not enough: until conversion succeeds the bundle is still missing.
            // One that failed to convert is therefore downloaded again when next requested.
            return !_assetManager->getByteArray(entry.name) || !_converters.contains(entry.name);
        case Kind::Other:
            // Unknown kinds are reported as present, so loadAssets never queues them.
            return false;
    }
    return false;
}

// Compares names only; the extension plays no part.
bool AssetsManager::isPending(const std::string& name) const {
    return std::any_of(_pendingAssets.begin(), _pendingAssets.end(),
                       [&](const AssetEntry& e) { return e.name == name; });
}

std::vector<std::string> AssetsManager::pendingNames() const {
    std::vector<std::string> names;
    for (const AssetEntry& entry : _pendingAssets)
        names.push_back(entry.name);
    return names;
}

bool AssetsManager::loadAssets(const std::vector<std::string>& paths, Callback onComplete,
                               ProgressCallback onProgress) {
    // Empty callbacks become no-ops, so later code can call both slots without checking.
    _completeCallback = onComplete ? std::move(onComplete) : [] {};
    _progressCallback = onProgress ? std::move(onProgress) : [](double) {};

    bool waitsForRunningLoad = false;
    std::vector<AssetEntry> toLoad;
    for (const std::string& path : paths) {
        AssetEntry entry = assetEntry(path);
        if (lower(entry.extension) == VECTOR_CLIP_EXTENSION) {
            // Vector-clip libraries are code of another runtime: left out.
            LogUtil::log("AssetsManager", "no vector-clip libraries in this runtime", entry.name, path);
            continue;
        }
        // Tested before the pending check, because an asset on its way is still missing at this
        // point.
        if (!isMissing(entry))
            continue;
        if (isPending(entry.name)) {
            waitsForRunningLoad = true;
            continue;
        }
        // A picture and its descriptor share a name; only a repeated file is left out.
        bool repeated = std::any_of(toLoad.begin(), toLoad.end(), [&](const AssetEntry& e) {
            return e.name == entry.name && e.extension == entry.extension;
        });
        // For hero.png, hero.xml, hero.png this keeps two entries: the second picture matches in
        // both name and extension.
        if (!repeated)
            toLoad.push_back(std::move(entry));
    }

    if (!toLoad.empty()) {
        for (AssetEntry& entry : toLoad) {
            // The path is read before the entry is moved into the pending list; swapping these
            // lines would enqueue a moved-from string.
            _assetManager->enqueue(entry.path);
            _pendingAssets.push_back(std::move(entry));
        }
        _isLoading = true;
        platform::LifetimeRef alive = _lifetime.ref();
        // Started after the pending list is complete, since handleProgress works through that list
        // when the ratio reaches 1.
        _assetManager->loadQueue([this, alive](double ratio) {
            if (alive.alive())
                handleProgress(ratio);
        });
        return true;
    }
    // Nothing new to queue, but the callbacks stored above will be run by the load already in
    // progress.
    if (waitsForRunningLoad)
        return true;
    // Everything is there: both callbacks run before this call returns false.
    finish();
    return false;
}

// Reports each step and, once the queue is full, decides what is finished. Textures leave the
// pending list at once, atlases after being registered, and bundles stay until they are converted.
void AssetsManager::handleProgress(double ratio) {
    _progressCallback(ratio * FILES_SHARE);
    if (ratio < 1)
        return;
    std::vector<AssetEntry> walked = _pendingAssets;
    std::vector<AssetEntry> kept;
    for (const AssetEntry& entry : walked) {
        Kind kind = kindOf(entry);
        if (kind == Kind::Bundle) {
            kept.push_back(entry);
            // A bundle from an earlier list may still be converting when a later queue completes;
            // it is kept pending but not started twice.
            if (!_converting.contains(entry.name))
                convertBundle(entry.name);
        } else if (kind == Kind::Atlas) {
            // The skeletal factory needs its own registration under the same name for
            // createArmature to find the atlas. An atlas that did not arrive is passed over, and
            // its entry still leaves the list.
            if (auto atlas = _assetManager->getTextureAtlas(entry.name))
                _skeletalFactory.addTextureAtlas(atlas, entry.name);
        }
    }
    _pendingAssets = std::move(kept);
    // With bundles left over, the completion is up to onConverted instead.
    if (_pendingAssets.empty())
        finish();
}

void AssetsManager::convertBundle(const std::string& name) {
    auto converter = std::make_shared<platform::BundleConverter>(name);
    // This map owns the converter while it works. The listeners hold it weakly, because a strong
    // capture inside the converter's own listeners would keep it alive forever.
    _converting[name] = converter;
    platform::LifetimeRef alive = _lifetime.ref();
    std::weak_ptr<platform::BundleConverter> weak = converter;
    auto onEnd = platform::EventListener(
        [this, name, weak](platform::Event&) {
            if (auto converter = weak.lock())
                onConverted(name, converter);
        },
        alive);
    // Success and failure share one handler, which tells them apart by whether the converter has a
    // bundle.
    converter->addEventListener(platform::Event::COMPLETE, onEnd);
    converter->addEventListener(platform::BundleConverter::ERROR, onEnd);
    _clock.callLater(
        CONVERSION_DELAY_MS,
        [this, name, weak] {
            auto converter = weak.lock();
            if (!converter)
                return;
            auto bytes = _assetManager->getByteArray(name);
            // A converter with nothing to read ends in its error like any broken bundle.
            converter->convert(bytes ? *bytes : std::string(), _stage.juggler());
        },
        alive);
}

// Takes the result of one conversion and completes the load if it was the last. The caller's
// strong reference keeps the converter alive after it is erased from the map.
void AssetsManager::onConverted(const std::string& name, const platform::BundleConverterPtr& converter) {
    auto running = _converting.find(name);
    // Ignores a converter that is no longer the registered one, including a second event from one
    // already handled.
    if (running == _converting.end() || running->second != converter)
        return;
    _converting.erase(running);
    if (converter->bundle())
        _converters[name] = converter->bundle();
    else
        LogUtil::log("GAF Error:", name + ": " + converter->error());
    // Done for failures too, so a broken bundle cannot hold up the list. The completion callback
    // still runs, and hasGAFBundle tells whether a bundle is usable.
    dropPending(name);
    if (_pendingAssets.empty())
        finish();
}

// Removes every pending entry of this name, whatever its extension.
void AssetsManager::dropPending(const std::string& name) {
    std::erase_if(_pendingAssets, [&](const AssetEntry& e) { return e.name == name; });
}

// Ends the load. The flag is cleared first, so a callback that asks isLoading() sees false and one
// that starts a new load has its flag left standing.
void AssetsManager::finish() {
    _isLoading = false;
    // The callbacks may start the next load, which takes over the slots.
    ProgressCallback progress = _progressCallback;
    // Copied before progress(1) runs, so this list's completion is called even if that progress
    // callback starts another load.
    Callback complete = _completeCallback;
    progress(1);
    complete();
}

// Resolves paths just as loading does, so the list given to loadAssets can be passed back here.
// Only the kind named by the extension is released: an .xml path drops the atlas, a .png path the
// single texture.
void AssetsManager::removeAssets(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        AssetEntry entry = assetEntry(path);
        switch (kindOf(entry)) {
            case Kind::Atlas:
                _assetManager->removeTextureAtlas(entry.name);
                // The factory has its own registration from handleProgress, so the atlas must be
                // removed in both places.
                _skeletalFactory.removeTextureAtlas(entry.name);
                break;
            case Kind::Texture:
                _assetManager->removeTexture(entry.name);
                break;
            case Kind::Bundle:
                _assetManager->removeByteArray(entry.name);
                if (auto bundle = _converters.find(entry.name); bundle != _converters.end()) {
                    // Disposed while the map still holds it, then erased; after that isMissing
                    // reports the bundle as absent and it can be loaded again.
                    bundle->second->dispose();
                    _converters.erase(bundle);
                }
                break;
            case Kind::Other:
                break;
        }
    }
}

platform::TexturePtr AssetsManager::getTexture(const std::string& name) {
    return _assetManager->getTexture(name);
}

std::vector<platform::TexturePtr> AssetsManager::getTextures(const std::string& prefix) const {
    return _assetManager->getTextures(prefix);
}

// Given only "hero", this looks for clip "hero" in bundle "hero"; given "walk" and "hero", for
// clip "walk" in bundle "hero". An unknown bundle gives null.
std::shared_ptr<platform::GAFClip> AssetsManager::createGAFAnimation(const std::string& animation,
                                                                     const std::string& bundle) const {
    auto found = _converters.find(orDefault(bundle, animation));
    return found == _converters.end() ? nullptr : found->second->createClip(animation);
}

bool AssetsManager::hasGAFAnimation(const std::string& animation, const std::string& bundle) const {
    auto found = _converters.find(orDefault(bundle, animation));
    return found != _converters.end() && found->second->hasTimeline(animation);
}

// Picks the bundle by the same default rule as createGAFAnimation and gives null when it is not
// loaded.
platform::TexturePtr AssetsManager::getGAFTexture(const std::string& region, const std::string& animation,
                                                  const std::string& bundle) const {
    auto found = _converters.find(orDefault(bundle, animation));
    return found == _converters.end() ? nullptr : found->second->customRegion(animation, region);
}

// Registers the usable entries and logs the others, so one bad data set does not stop the rest. If
// the table is an object its keys are ignored; the name comes from inside each entry.
void AssetsManager::registerSkeletalAnimations(const platform::Value& table) {
    if (!table.is_object() && !table.is_array())
        return;
    for (const platform::Value& data : table) {
        const platform::Value* name = data.is_object() && data.contains("name") ? &data["name"] : nullptr;
        if (!name || !name->is_string()) {
            LogUtil::log("Skeletal Error:", "a skeleton data set without a name");
            continue;
        }
        const std::string& dataName = name->get_ref<const std::string&>();
        // The first data set of a name wins; later ones are skipped without a log line.
        if (_skeletalFactory.hasSkeletonData(dataName))
            continue;
        std::string error;
        auto parsed = platform::SkeletalParser::parse(data, error);
        if (!parsed) {
            LogUtil::log("Skeletal Error:", dataName + ": " + error);
            continue;
        }
        _skeletalFactory.addSkeletonData(parsed, dataName);
        _skeletalDataNames.push_back(dataName);
    }
}

platform::ArmaturePtr AssetsManager::createArmature(const std::string& armature, const std::string& atlas) {
    auto built = _skeletalFactory.buildArmature(armature, atlas);
    // Only a successful build joins the clock. The constructor put that clock on the stage's
    // juggler, so the armature needs no juggler entry of its own.
    if (built)
        _worldClock->add(built);
    return built;
}

// Takes the armature off the clock before disposing of it, so the clock no longer holds a disposed
// object. Null is accepted.
void AssetsManager::disposeArmature(const platform::ArmaturePtr& armature) {
    if (!armature)
        return;
    _worldClock->remove(armature.get());
    armature->dispose();
}

// Any format other than "binary" is read as text. Once the manager is destroyed neither callback
// is called, and without an error callback a failure passes silently.
platform::DataLoaderPtr AssetsManager::loadData(const std::string& address, DataCallback onComplete,
                                                ErrorCallback onError, const std::string& format) {
    auto loader = std::make_shared<platform::DataLoader>(
        source(), address,
        format == "binary" ? platform::DataLoader::Format::Binary : platform::DataLoader::Format::Text);
    platform::LifetimeRef alive = _lifetime.ref();
    loader->load(
        [alive, onComplete = std::move(onComplete)](platform::DataLoader& done) {
            if (alive.alive() && onComplete)
                onComplete(done);
        },
        [alive, onError = std::move(onError)](const std::string& message) {
            if (alive.alive() && onError)
                onError(message);
        });
    return loader;
}

void AssetsManager::applyTexture(const platform::TexturePtr& texture, platform::Image* frame,
                                 const TextureCallback& onComplete) {
    if (frame) {
        // The size is read before the texture changes and restored afterwards. A 100 by 100 frame
        // given a 640 by 480 picture goes to its natural size in readjustSize, then back to 100 by
        // 100, without keeping the picture's proportions.
        float width = frame->width();
        float height = frame->height();
        frame->setTexture(texture);
        frame->readjustSize();
        frame->setWidth(width);
        frame->setHeight(height);
    }
    if (onComplete)
        onComplete(texture);
}

platform::DataLoaderPtr AssetsManager::loadPhoto(const std::string& address,
                                                 const std::shared_ptr<platform::Image>& frame,
                                                 TextureCallback onComplete, ErrorCallback onError) {
    if (address.empty())
        return nullptr;
    // Run-time pictures are stored under their full address, not a short file name. For one
    // already held, the callback runs before this returns null.
    if (_assetManager->hasSingleTexture(address)) {
        applyTexture(_assetManager->getTexture(address), frame.get(), onComplete);
        return nullptr;
    }
    std::weak_ptr<platform::Image> weakFrame = frame;
    // A weak pointer is empty both when no frame was given and when the frame has since gone; this
    // flag keeps the two cases apart.
    bool hadFrame = frame != nullptr;
    return loadData(
        address,
        [this, address, weakFrame, hadFrame, onComplete, onError](platform::DataLoader& loader) {
            std::string error;
            platform::TexturePtr texture = platform::TextureLoader::fromBytes(loader.data(), error);
            if (!texture) {
                LogUtil::log("AssetsManager", "not a picture", address, error);
                if (onError)
                    onError(error);
                return;
            }
            // Stored before the frame is checked, so the download is kept for later requests even
            // when its frame has disappeared.
            _assetManager->addTexture(address, texture);
            auto frameNow = weakFrame.lock();
            // With the frame gone or disposed, onComplete is not called either. A request made
            // without a frame goes on and gets its callback.
            if (hadFrame && (!frameNow || frameNow->disposed()))
                return;
            applyTexture(texture, frameNow.get(), onComplete);
        },
        onError, "binary");
}

platform::TexturePtr AssetsManager::rasterize(const std::string& name, platform::DisplayObject* object,
                                              bool transparent, bool smoothing,
                                              const platform::Matrix* matrix) {
    (void)smoothing;  // the renderer samples render textures smoothly
    if (!object || name.empty())
        return nullptr;
    // A held texture is returned without redrawing, even if the object has changed; remove it
    // first to get a new picture.
    if (_assetManager->hasSingleTexture(name))
        return _assetManager->getTexture(name);
    try {
        platform::Rectangle bounds = object->getBounds(object);
        // Measured from the object's own origin to its far edge: x 10 and width 50 give a texture
        // 60 wide.
        float width = bounds.width + bounds.x;
        float height = bounds.height + bounds.y;
        // Written as a negated comparison so that NaN is rejected along with zero and negative
        // sizes.
        if (!(width > 0) || !(height > 0))
            return nullptr;
        auto texture = platform::RenderTexture::create(width, height);
        texture->clear(0x000000, transparent ? 0.0f : 1.0f);
        // Drawn in its own coordinates, as if it stood alone, then through the matrix.
        platform::Matrix parentToTexture = object->transformationMatrix();
        // Inverting cancels the object's placement in its parent, so one standing at x 30 is
        // shifted back by 30. The optional matrix is added after that and so works from the
        // object's own origin.
        parentToTexture.invert();
        if (matrix)
            parentToTexture.concat(*matrix);
        texture->draw(*object, parentToTexture);
        // Stored only after drawing succeeds, so an exception while drawing leaves no half-made
        // texture under the name.
        _assetManager->addTexture(name, texture);
        return texture;
    } catch (const std::exception& error) {
        LogUtil::log("AssetsManager", "cannot rasterize", name, error.what());
        return nullptr;
    }
}

// The error callback runs before this returns, and the completion callback is never called.
void AssetsManager::loadVectorClip(const std::string& name, const std::string& path, Callback,
                                   ErrorCallback onError) {
    LogUtil::log("AssetsManager", "no vector-clip libraries in this runtime", name, path);
    if (onError)
        onError("vector-clip libraries are not supported");
}

}  // namespace dromly
