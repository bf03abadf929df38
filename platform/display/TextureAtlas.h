#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Texture.h"

namespace platform {

// Named regions of one texture, read from the common XML descriptor:
//   <TextureAtlas imagePath="atlas.png">
//     <SubTexture name="coin" x="0" y="0" width="32" height="32"
//                 frameX="-2" frameY="-1" frameWidth="36" frameHeight="34"/>
//   </TextureAtlas>
// Values are in the texture's points (pixels divided by its scale).
class TextureAtlas {
public:
    struct Region {
        Rectangle region;
        std::optional<Rectangle> frame;
    };

    explicit TextureAtlas(TexturePtr texture) : _texture(std::move(texture)) {}
    // A descriptor that cannot be read gives an atlas with the entries read
    // up to the fault, and the fault is logged.
    TextureAtlas(TexturePtr texture, const std::string& xml);

    const TexturePtr& texture() const { return _texture; }
    const std::string& imagePath() const { return _imagePath; }

    // None for an unknown name.
    TexturePtr getTexture(const std::string& name) const;
    // Every texture whose name starts with the prefix, in name order (the
    // frames of a clip named "walk_01", "walk_02", ...).
    std::vector<TexturePtr> getTextures(const std::string& prefix = {}) const;
    std::vector<std::string> getNames(const std::string& prefix = {}) const;
    std::optional<Region> getRegion(const std::string& name) const;

    void addRegion(const std::string& name, const Rectangle& region,
                   std::optional<Rectangle> frame = std::nullopt);
    void removeRegion(const std::string& name);

    // Reads a descriptor into a list of regions; false with a message on a fault.
    static bool parse(const std::string& xml, std::map<std::string, Region>& regions, std::string& imagePath,
                      std::string& error);

private:
    TexturePtr _texture;
    std::string _imagePath;
    std::map<std::string, Region> _regions;
    mutable std::map<std::string, TexturePtr> _made;
};

using TextureAtlasPtr = std::shared_ptr<TextureAtlas>;

}  // namespace platform
