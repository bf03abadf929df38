/*
 * Resolves the textures a configuration names into finished timelines, then hands those out and
 * makes clips from them. Lookups go by id or texture name and give null when nothing matches.
 * Disposing empties the containers, and that alone turns later lookups and clip requests into
 * null.
 */
#include "platform/anim/Bundle.h"

#include "platform/anim/GAFClip.h"

namespace platform {

Bundle::Bundle(const Value& configuration, std::map<std::string, TextureAtlasPtr> atlases)
    : _frameRate(configuration["frameRate"].get<float>()), _atlases(std::move(atlases)) {
    for (const auto& name : configuration["atlases"])
        _atlasOrder.push_back(name.get<std::string>());
    // The lookup reads _atlasOrder and _atlases, so both must be filled before the first timeline
    // is built; otherwise its textures would come out null.
    auto lookup = [this](const std::string& name) { return texture(name); };
    for (const auto& [id, timeline] : configuration["timelines"].items())
        _timelines.emplace(id, std::make_shared<const BundleTimeline>(id, timeline, lookup));
}

std::vector<std::string> Bundle::timelineIds() const {
    std::vector<std::string> ids;
    for (const auto& [id, timeline] : _timelines)
        ids.push_back(id);
    return ids;
}

std::shared_ptr<const BundleTimeline> Bundle::timeline(const std::string& id) const {
    auto it = _timelines.find(id);
    return it == _timelines.end() ? nullptr : it->second;
}

std::shared_ptr<GAFClip> Bundle::createClip(const std::string& id) const {
    auto found = timeline(id);
    return found ? std::make_shared<GAFClip>(*this, found) : nullptr;
}

TexturePtr Bundle::customRegion(const std::string& timelineId, const std::string& region) const {
    auto found = timeline(timelineId);
    return found ? found->region(region) : nullptr;
}

TexturePtr Bundle::texture(const std::string& name) const {
    // The map sorts by name, so the listed order has to decide: with atlases b, a both holding
    // hand, b's texture is given.
    for (const std::string& atlasName : _atlasOrder) {
        auto atlas = _atlases.find(atlasName);
        if (atlas == _atlases.end() || !atlas->second)
            continue;
        if (auto found = atlas->second->getTexture(name))
            return found;
    }
    return nullptr;
}

void Bundle::dispose() {
    _disposed = true;
    _timelines.clear();
    _atlases.clear();
    _atlasOrder.clear();
}

}  // namespace platform
