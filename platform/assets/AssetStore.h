#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/DataLoader.h"
#include "platform/display/TextureAtlas.h"
#include "platform/signal/Lifetime.h"
#include "platform/signal/Signal.h"

namespace platform {

// The display framework's store of loaded assets, by name: textures,
// texture atlases and the bytes of every other kind of file. A file is named
// by its base name (no folder, extension or query). Files are enqueued, then
// the queue runs with a number of parallel connections; a picture (png, jpg)
// becomes a texture, a descriptor (xml) is paired with the texture of its
// name into an atlas when the run ends, anything else is kept as bytes. A
// file that cannot be loaded or decoded is logged and skipped.
class AssetStore {
public:
    // Ratios 0..1; 1 only once every file enqueued so far has been handled.
    using Progress = std::function<void(double ratio)>;

    explicit AssetStore(AssetSource source, float scaleFactor = 1, bool useMipMaps = false);
    ~AssetStore();
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    // "a/b/name.ext?q" -> "name"; "ext" (letters, digits, '_' and '-').
    static std::string nameOf(const std::string& address);
    static std::string extensionOf(const std::string& address);

    void enqueue(const std::string& address);
    int numQueuedAssets() const { return static_cast<int>(_queue.size()); }
    // Starts the queue, or takes over the progress callback of the run that
    // is going on; files enqueued meanwhile join that run.
    void loadQueue(Progress onProgress);
    bool isLoading() const { return _loading; }

    int numConnections() const { return _numConnections; }
    // At least 1.
    void setNumConnections(int count);
    float scaleFactor() const { return _scaleFactor; }
    bool useMipMaps() const { return _useMipMaps; }

    // A texture of that name, else a sub-texture of that name in any atlas.
    TexturePtr getTexture(const std::string& name) const;
    bool hasSingleTexture(const std::string& name) const { return _textures.contains(name); }
    // Every texture (single or in an atlas) whose name begins with the prefix, by name.
    std::vector<TexturePtr> getTextures(const std::string& prefix = {}) const;
    std::vector<std::string> getTextureNames(const std::string& prefix = {}) const;
    TextureAtlasPtr getTextureAtlas(const std::string& name) const;
    // None when no bytes of that name are held.
    std::shared_ptr<const std::string> getByteArray(const std::string& name) const;

    // Adding under a name held already replaces it.
    void addTexture(const std::string& name, TexturePtr texture);
    void addTextureAtlas(const std::string& name, TextureAtlasPtr atlas);
    void addByteArray(const std::string& name, std::string bytes);
    // The store lets go of them; their memory goes with the last display
    // object that still shows them.
    void removeTexture(const std::string& name) { _textures.erase(name); }
    void removeTextureAtlas(const std::string& name) { _atlases.erase(name); }
    void removeByteArray(const std::string& name) { _bytes.erase(name); }
    void purge();

    // After a lost GPU context, once every texture is uploaded again.
    Signal<>& onTexturesRestored() { return _onTexturesRestored; }
    void texturesRestored() { _onTexturesRestored.dispatch(); }

private:
    struct Queued {
        std::string name;
        std::string extension;
        std::string address;
    };

    void startNext();
    void arrived(const Queued& file, const std::string& bytes);
    void handled();
    void pairAtlases();
    void report();

    AssetSource _source;
    float _scaleFactor;
    bool _useMipMaps;
    int _numConnections = 3;
    std::deque<Queued> _queue;
    std::vector<DataLoaderPtr> _inFlight;
    int _total = 0;
    int _handled = 0;
    bool _loading = false;
    Progress _onProgress;
    // Descriptors of this run, paired once every file is in.
    std::vector<std::pair<std::string, std::string>> _descriptors;
    std::map<std::string, TexturePtr> _textures;
    std::map<std::string, TextureAtlasPtr> _atlases;
    std::map<std::string, std::shared_ptr<const std::string>> _bytes;
    Signal<> _onTexturesRestored;
    Lifetime _lifetime;
};

}  // namespace platform
