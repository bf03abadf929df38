#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/anim/Armature.h"
#include "platform/anim/SkeletonData.h"
#include "platform/display/TextureAtlas.h"

namespace platform {

// Holds skeleton data sets and texture atlases by name and builds
// armatures from them: the armature's bones, slots and animations from the
// first data set (in the order they were added) that defines it, its
// textures from the atlas named.
class SkeletalFactory {
public:
    // Under the data's own name when none is given; replaces one of that name.
    void addSkeletonData(SkeletonDataPtr data, const std::string& name = {});
    void removeSkeletonData(const std::string& name);
    SkeletonDataPtr getSkeletonData(const std::string& name) const;
    bool hasSkeletonData(const std::string& name) const { return getSkeletonData(name) != nullptr; }
    // In the order they were added.
    std::vector<std::string> skeletonDataNames() const;

    void addTextureAtlas(TextureAtlasPtr atlas, const std::string& name);
    void removeTextureAtlas(const std::string& name) { _atlases.erase(name); }
    TextureAtlasPtr getTextureAtlas(const std::string& name) const;
    bool hasTextureAtlas(const std::string& name) const { return _atlases.contains(name); }

    // Whether any data set defines an armature of that name.
    bool hasArmature(const std::string& name) const;
    // None for an armature no data set defines or an atlas not held.
    ArmaturePtr buildArmature(const std::string& armature, const std::string& atlas) const;

private:
    std::vector<std::pair<std::string, SkeletonDataPtr>> _data;
    std::map<std::string, TextureAtlasPtr> _atlases;
};

}  // namespace platform
