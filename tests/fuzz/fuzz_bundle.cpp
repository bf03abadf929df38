// Feeds arbitrary bytes to the animation bundle reader. Input that starts
// like a zip goes through the whole archive path (zip, configuration, atlas
// descriptors, the format's rules); anything else is taken as the
// configuration itself, beside a fixed atlas, so mutations reach the rules
// without first having to make a valid zip. Whatever passes must build
// clips of every timeline that play every sequence and label without fault.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/anim/Bundle.h"
#include "platform/anim/BundleArchive.h"
#include "platform/anim/BundleCheck.h"
#include "platform/anim/GAFClip.h"

using namespace platform;

namespace {

std::map<std::string, TextureAtlasPtr> atlasesOf(const BundleArchive& archive) {
    std::map<std::string, TextureAtlasPtr> atlases;
    for (const auto& source : archive.atlases()) {
        auto atlas =
            std::make_shared<TextureAtlas>(Texture::empty(float(source.width), float(source.height)));
        for (const auto& [name, region] : source.regions)
            atlas->addRegion(name, region.region, region.frame);
        atlases[source.name] = atlas;
    }
    return atlases;
}

void play(const Bundle& bundle) {
    for (const std::string& id : bundle.timelineIds()) {
        auto clip = bundle.createClip(id);
        if (!clip)
            std::abort();
        for (int i = 0; i < 5; ++i)
            clip->advanceTime(1.0 / 60);
        for (const auto& sequence : clip->timeline().sequences()) {
            clip->setLoop(sequence.start % 2 == 0);
            if (!clip->playSequence(sequence.id, 1.5))
                std::abort();
            clip->advanceTime(0.5);
            if (clip->currentFrame() < 0 || clip->currentFrame() >= clip->numFrames())
                std::abort();
        }
        for (const auto& [label, frame] : clip->timeline().labels()) {
            if (!clip->gotoAndStop(label) || clip->currentFrame() != frame)
                std::abort();
        }
        clip->gotoAndPlay(clip->numFrames() / 2);
        clip->advanceTime(3.0);
        for (const auto& [name, texture] : clip->timeline().regions()) {
            if (!clip->customRegion(name))
                std::abort();
        }
        clip->dispose();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.rfind("PK", 0) == 0) {
        std::string error;
        auto archive = BundleArchive::read(bytes, error);
        if (!archive) {
            if (error.empty())
                std::abort();
            return 0;
        }
        play(Bundle(archive->configuration(), atlasesOf(*archive)));
        return 0;
    }
    Value configuration = Value::parse(bytes, nullptr, false);
    if (configuration.is_discarded())
        return 0;
    auto root = Texture::empty(32, 16);
    auto atlas = std::make_shared<TextureAtlas>(root);
    atlas->addRegion("box", Rectangle(0, 0, 8, 8));
    atlas->addRegion("wide", Rectangle(8, 0, 16, 8), Rectangle(-2, -2, 20, 12));
    atlas->addRegion("dot", Rectangle(0, 8, 4, 4));
    auto has = [&](const std::string& name) { return atlas->getRegion(name).has_value(); };
    if (!BundleCheck::problem(configuration, has).empty())
        return 0;
    std::map<std::string, TextureAtlasPtr> atlases;
    for (const auto& name : configuration["atlases"])
        atlases[name.get<std::string>()] = atlas;
    // Textures are looked up in the listed atlases only; with none listed
    // the check above has already refused every texture.
    play(Bundle(configuration, atlases));
    return 0;
}
