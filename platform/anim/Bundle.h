#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/BundleTimeline.h"
#include "platform/display/TextureAtlas.h"

namespace platform {

class GAFClip;

// A converted animation bundle: its timelines, ready to make clips of, and
// the atlases their textures come from. Clips hold what they show, so
// disposing the bundle only stops it making new ones; the textures go once
// the last clip showing them is gone.
class Bundle {
public:
    // From a configuration that passed BundleCheck, with its atlases by name.
    Bundle(const Value& configuration, std::map<std::string, TextureAtlasPtr> atlases);

    float frameRate() const { return _frameRate; }
    std::vector<std::string> timelineIds() const;
    bool hasTimeline(const std::string& id) const { return _timelines.contains(id); }
    // None for an unknown id.
    std::shared_ptr<const BundleTimeline> timeline(const std::string& id) const;
    // A new clip of the timeline, stopped on its first frame; none for an
    // unknown id or a disposed bundle.
    std::shared_ptr<GAFClip> createClip(const std::string& id) const;
    // The texture of a named custom region of a timeline, or none.
    TexturePtr customRegion(const std::string& timeline, const std::string& region) const;
    // A texture of one of the bundle's atlases by name, in the order the
    // bundle lists them; none when no atlas has it.
    TexturePtr texture(const std::string& name) const;
    const std::map<std::string, TextureAtlasPtr>& atlases() const { return _atlases; }

    // Lets go of the timelines and atlases.
    void dispose();
    bool disposed() const { return _disposed; }

private:
    float _frameRate;
    std::vector<std::string> _atlasOrder;
    std::map<std::string, TextureAtlasPtr> _atlases;
    std::map<std::string, std::shared_ptr<const BundleTimeline>> _timelines;
    bool _disposed = false;
};

using BundlePtr = std::shared_ptr<Bundle>;

}  // namespace platform
