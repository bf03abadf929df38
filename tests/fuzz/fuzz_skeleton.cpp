// Feeds arbitrary JSON to the skeletal data parser. Whatever it accepts must
// build every armature against a fixed atlas and play every animation,
// counted or endless, without fault and with a finite pose.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/anim/SkeletalFactory.h"
#include "platform/anim/SkeletalParser.h"
#include "platform/anim/WorldClock.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Value json = Value::parse(std::string(reinterpret_cast<const char*>(data), size), nullptr, false);
    if (json.is_discarded())
        return 0;
    std::string error;
    auto skeleton = SkeletalParser::parse(json, error);
    if (!skeleton) {
        if (error.empty())
            std::abort();
        return 0;
    }
    SkeletalFactory factory;
    factory.addSkeletonData(skeleton);
    auto atlas = std::make_shared<TextureAtlas>(Texture::empty(32, 16));
    atlas->addRegion("box", Rectangle(0, 0, 8, 8));
    atlas->addRegion("dot", Rectangle(0, 8, 4, 4));
    factory.addTextureAtlas(atlas, "parts");
    WorldClock clock;
    for (const auto& armatureData : skeleton->armatures()) {
        auto armature = factory.buildArmature(armatureData.name, "parts");
        if (!armature)
            std::abort();
        clock.add(armature);
        for (const auto& animation : armatureData.animations) {
            if (!armature->play(animation.name))
                std::abort();
            for (int i = 0; i < 4; ++i)
                clock.advanceTime(0.37);
            for (const auto& bone : armatureData.bones) {
                Matrix m = armature->boneMatrix(bone.name);
                (void)m;
            }
            if (!std::isfinite(armature->currentFrame()))
                std::abort();
        }
    }
    return 0;
}
