#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/TextureAtlas.h"
#include "platform/value/Value.h"

namespace platform {

// What a bundle zip holds, read and checked but not yet turned into
// textures: the timeline configuration and, for every atlas it names, the
// picture's bytes and the regions of its descriptor. A zip that cannot be
// opened or breaks a rule of the format (FORMAT.md) gives nothing and says
// why.
class BundleArchive {
public:
    struct Atlas {
        std::string name;
        std::string png;
        int width = 0;
        int height = 0;
        std::map<std::string, TextureAtlas::Region> regions;
    };

    // Limits that keep a hostile or broken zip from claiming the machine's
    // memory: no atlas of ours comes near them.
    static inline const std::uint64_t MAX_ENTRY_BYTES = 64u << 20;
    static inline const std::uint64_t MAX_TOTAL_BYTES = 256u << 20;
    static inline const int MAX_ATLAS_SIDE = 8192;
    static inline const char* CONFIGURATION = "bundle.json";

    static std::optional<BundleArchive> read(const std::string& zipBytes, std::string& error);

    const Value& configuration() const { return _configuration; }
    const std::vector<Atlas>& atlases() const { return _atlases; }
    // Whether an atlas of the bundle has a region of that name.
    bool hasTexture(const std::string& name) const;

private:
    // Width and height from a PNG's header; false when the bytes are no PNG.
    static bool pngSize(const std::string& png, int& width, int& height);

    Value _configuration;
    std::vector<Atlas> _atlases;
};

}  // namespace platform
