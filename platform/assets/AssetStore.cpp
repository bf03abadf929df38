/*
 * Runs queued addresses through a limited number of loaders and sorts the results by extension
 * into textures, atlas descriptors and plain bytes. enqueue fills the queue, loadQueue starts a
 * run and startNext fills the free connections. A loader that ends, well or badly, leaves
 * _inFlight and is counted by handled, which starts more files. When the count reaches the total,
 * the descriptors are paired with their textures and the progress callback hears 1.
 */
#include "platform/assets/AssetStore.h"

#include <algorithm>
#include <cctype>
#include <iostream>

#include "platform/render/TextureLoader.h"

namespace platform {

namespace {

bool isExtensionChar(char c) {
    // The cast matters: isalnum is undefined for a negative char.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

std::string lastSegment(const std::string& address) {
    // The query goes first, so a slash inside it does not count: "a/b.png?x=c/d" gives "b.png".
    std::string path = address.substr(0, address.find('?'));
    auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The position of the extension's dot in a segment, or npos when it has none.
std::size_t extensionDot(const std::string& segment) {
    // Only the last dot counts: "hero.v2.png" splits into "hero.v2" and "png". A leading dot, a
    // trailing dot or an odd character after the dot means no extension, and the whole segment is
    // then the name.
    auto dot = segment.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == segment.size())
        return std::string::npos;
    bool plain = std::all_of(segment.begin() + static_cast<long>(dot) + 1, segment.end(), isExtensionChar);
    return plain ? dot : std::string::npos;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool isPicture(const std::string& extension) {
    std::string e = lower(extension);
    return e == "png" || e == "jpg" || e == "jpeg" || e == "atf";
}

void log(const std::string& line) {
    std::cerr << "AssetStore: " << line << "\n";
}

}  // namespace

AssetStore::AssetStore(AssetSource source, float scaleFactor, bool useMipMaps)
    : _source(std::move(source)), _scaleFactor(scaleFactor > 0 ? scaleFactor : 1), _useMipMaps(useMipMaps) {}

AssetStore::~AssetStore() {
    // Ended before the loaders are closed, so a callback that still runs sees it and returns
    // without touching the store.
    _lifetime.end();
    for (auto& loader : _inFlight)
        loader->close();
}

std::string AssetStore::nameOf(const std::string& address) {
    std::string segment = lastSegment(address);
    auto dot = extensionDot(segment);
    return dot == std::string::npos ? segment : segment.substr(0, dot);
}

std::string AssetStore::extensionOf(const std::string& address) {
    std::string segment = lastSegment(address);
    auto dot = extensionDot(segment);
    return dot == std::string::npos ? std::string() : segment.substr(dot + 1);
}

void AssetStore::setNumConnections(int count) {
    _numConnections = std::max(1, count);
}

void AssetStore::enqueue(const std::string& address) {
    _queue.push_back({nameOf(address), extensionOf(address), address});
    // Outside a run loadQueue counts the queue itself. During one the total grows here, so the
    // ratio can drop: 1 of 2 handled is 0.5, and one more file makes it 1 of 3.
    if (_loading) {
        ++_total;
        startNext();
    }
}

void AssetStore::loadQueue(Progress onProgress) {
    _onProgress = std::move(onProgress);
    if (_loading)
        return;
    // An empty queue reports 1 at once, inside this call, and no run begins.
    if (_queue.empty()) {
        if (_onProgress)
            _onProgress(1);
        return;
    }
    _loading = true;
    _total = static_cast<int>(_queue.size());
    _handled = 0;
    startNext();
}

void AssetStore::startNext() {
    while (!_queue.empty() && static_cast<int>(_inFlight.size()) < _numConnections) {
        Queued file = _queue.front();
        _queue.pop_front();
        auto loader = std::make_shared<DataLoader>(_source, file.address, DataLoader::Format::Binary);
        // Must come before load: without a clock a file load can finish inside that call, and done
        // has to find the loader here.
        _inFlight.push_back(loader);
        LifetimeRef alive = _lifetime.ref();
        // Used only for comparison. Capturing the shared pointer would make the loader own itself
        // through its callbacks.
        DataLoader* raw = loader.get();
        auto done = [this, raw] {
            std::erase_if(_inFlight, [raw](const DataLoaderPtr& l) { return l.get() == raw; });
        };
        loader->load(
            [this, alive, file, done](DataLoader& l) {
                if (!alive.alive())
                    return;
                // Frees the connection first, so that handled can give it to the next queued file.
                done();
                arrived(file, l.data());
                handled();
            },
            [this, alive, file, done](const std::string& message) {
                if (!alive.alive())
                    return;
                // A failure counts as handled like a success; otherwise the run would never reach
                // its total.
                done();
                log("skipped " + file.address + ": " + message);
                handled();
            });
    }
}

void AssetStore::arrived(const Queued& file, const std::string& bytes) {
    std::string extension = lower(file.extension);
    if (isPicture(extension)) {
        std::string error;
        TexturePtr texture = TextureLoader::fromBytes(bytes, error, _scaleFactor);
        if (!texture) {
            log("skipped " + file.address + ": " + error);
            return;
        }
        addTexture(file.name, std::move(texture));
    } else if (extension == "xml") {
        // Kept aside because parallel loads finish in any order and the texture may not be in yet.
        _descriptors.emplace_back(file.name, bytes);
    } else {
        addByteArray(file.name, bytes);
    }
}

void AssetStore::handled() {
    ++_handled;
    if (_handled < _total) {
        startNext();
        report();
        return;
    }
    // Pairing comes before the report so that the callback finds the atlases. Clearing _loading
    // before it makes the ratio 1 and lets the callback start a new run.
    pairAtlases();
    _loading = false;
    _total = _handled = 0;
    report();
}

void AssetStore::report() {
    if (!_onProgress)
        return;
    // The callback may start the next run; it gets its own copy.
    Progress progress = _onProgress;
    progress(_loading ? static_cast<double>(_handled) / _total : 1.0);
}

void AssetStore::pairAtlases() {
    auto descriptors = std::move(_descriptors);
    _descriptors.clear();
    for (auto& [name, xml] : descriptors) {
        std::string textureName = name;
        // The descriptor's own name is tried first, then the image path inside it. A descriptor
        // "hero" with no texture "hero" and the image path "img/sheet.png" looks for "sheet".
        if (!_textures.contains(textureName)) {
            std::map<std::string, TextureAtlas::Region> regions;
            std::string imagePath, error;
            TextureAtlas::parse(xml, regions, imagePath, error);
            textureName = nameOf(imagePath);
        }
        auto texture = _textures.find(textureName);
        if (texture == _textures.end()) {
            log("no texture for the atlas " + name);
            continue;
        }
        addTextureAtlas(name, std::make_shared<TextureAtlas>(texture->second, xml));
        // The sheet stops being a single texture once it is in an atlas. The erase comes last
        // because it invalidates the iterator used above.
        _textures.erase(texture);
    }
}

TexturePtr AssetStore::getTexture(const std::string& name) const {
    // A single texture hides a sub-texture of the same name. Atlases are searched in the order of
    // their names and the first hit wins.
    if (auto single = _textures.find(name); single != _textures.end())
        return single->second;
    for (const auto& [atlasName, atlas] : _atlases)
        if (auto texture = atlas->getTexture(name))
            return texture;
    return nullptr;
}

std::vector<std::string> AssetStore::getTextureNames(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const auto& [name, texture] : _textures)
        if (name.rfind(prefix, 0) == 0)
            names.push_back(name);
    for (const auto& [atlasName, atlas] : _atlases)
        for (const std::string& name : atlas->getNames(prefix))
            names.push_back(name);
    // A name may come from a single texture and from several atlases. unique drops only neighbours
    // that are equal, so the sort has to come first.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::vector<TexturePtr> AssetStore::getTextures(const std::string& prefix) const {
    std::vector<TexturePtr> textures;
    for (const std::string& name : getTextureNames(prefix))
        textures.push_back(getTexture(name));
    return textures;
}

TextureAtlasPtr AssetStore::getTextureAtlas(const std::string& name) const {
    auto found = _atlases.find(name);
    return found == _atlases.end() ? nullptr : found->second;
}

std::shared_ptr<const std::string> AssetStore::getByteArray(const std::string& name) const {
    auto found = _bytes.find(name);
    return found == _bytes.end() ? nullptr : found->second;
}

void AssetStore::addTexture(const std::string& name, TexturePtr texture) {
    if (texture)
        _textures[name] = std::move(texture);
}

void AssetStore::addTextureAtlas(const std::string& name, TextureAtlasPtr atlas) {
    if (atlas)
        _atlases[name] = std::move(atlas);
}

void AssetStore::addByteArray(const std::string& name, std::string bytes) {
    _bytes[name] = std::make_shared<const std::string>(std::move(bytes));
}

// Leaves the queue and running loads alone, so files still loading are stored after this.
void AssetStore::purge() {
    _textures.clear();
    _atlases.clear();
    _bytes.clear();
}

}  // namespace platform
