/*
 * Keeps skeleton data sets in a list and atlases in a map, and joins the two when an armature is
 * built. The list is searched from the front, so the order of adding decides which set supplies an
 * armature that several define. Null data and null atlases are turned away on entry, which lets
 * the searches use each held set unchecked.
 */
#include "platform/anim/SkeletalFactory.h"

#include <algorithm>

namespace platform {

void SkeletalFactory::addSkeletonData(SkeletonDataPtr data, const std::string& name) {
    if (!data)
        return;
    std::string key = name.empty() ? data->name() : name;
    for (auto& [held, set] : _data) {
        if (held == key) {
            // Replaces in place, so the set keeps its rank: if A and B both define an armature and
            // A is added again, A still wins.
            set = std::move(data);
            return;
        }
    }
    _data.emplace_back(key, std::move(data));
}

void SkeletalFactory::removeSkeletonData(const std::string& name) {
    std::erase_if(_data, [&](const auto& entry) { return entry.first == name; });
}

SkeletonDataPtr SkeletalFactory::getSkeletonData(const std::string& name) const {
    for (const auto& [held, set] : _data) {
        if (held == name)
            return set;
    }
    return nullptr;
}

std::vector<std::string> SkeletalFactory::skeletonDataNames() const {
    std::vector<std::string> names;
    for (const auto& entry : _data)
        names.push_back(entry.first);
    return names;
}

// An atlas already held under the name is replaced.
void SkeletalFactory::addTextureAtlas(TextureAtlasPtr atlas, const std::string& name) {
    if (atlas)
        _atlases[name] = std::move(atlas);
}

TextureAtlasPtr SkeletalFactory::getTextureAtlas(const std::string& name) const {
    auto it = _atlases.find(name);
    return it == _atlases.end() ? nullptr : it->second;
}

bool SkeletalFactory::hasArmature(const std::string& name) const {
    return std::any_of(_data.begin(), _data.end(),
                       [&](const auto& entry) { return entry.second->armature(name) != nullptr; });
}

ArmaturePtr SkeletalFactory::buildArmature(const std::string& armature, const std::string& atlas) const {
    auto texture = getTextureAtlas(atlas);
    if (!texture)
        return nullptr;
    for (const auto& [name, set] : _data) {
        // The armature found lives inside the data set, so the set is handed over along with it.
        if (const SkeletonData::Armature* found = set->armature(armature))
            return std::make_shared<Armature>(set, *found, texture);
    }
    return nullptr;
}

}  // namespace platform
