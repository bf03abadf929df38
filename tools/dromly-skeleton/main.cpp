// dromly-skeleton: checks a skeleton data set against the skeletal runtime's
// own reader and the atlas it is drawn from, and writes it compact for the
// game data.
//
//   dromly-skeleton --data FILE.json --atlas-dir DIR --out OUT.json
//
// The atlas is DIR/NAME.xml for the data's "atlas" member; every texture a
// slot or key names must be in it.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>

#include "platform/anim/SkeletalParser.h"
#include "platform/display/TextureAtlas.h"
#include "platform/render/TextureLoader.h"

namespace {

int fail(const std::string& message) {
    std::cerr << "dromly-skeleton: " << message << "\n";
    return 1;
}

// The first texture of the data that the atlas lacks; empty when none.
std::string missingTexture(const platform::SkeletonData& data,
                           const std::map<std::string, platform::TextureAtlas::Region>& regions) {
    for (const auto& armature : data.armatures()) {
        for (const auto& slot : armature.slots) {
            if (!slot.texture.empty() && !regions.contains(slot.texture))
                return slot.texture;
        }
        for (const auto& animation : armature.animations) {
            for (const auto& track : animation.slots) {
                for (const auto& key : track.texture) {
                    if (!key.texture.empty() && !regions.contains(key.texture))
                        return key.texture;
                }
            }
        }
    }
    return "";
}

}  // namespace

const char* const USAGE = "usage: dromly-skeleton --data FILE.json --atlas-dir DIR --out OUT.json";

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << USAGE << "\n";
        return 0;
    }
    std::map<std::string, std::string> options;
    for (int i = 1; i + 1 < argc; i += 2)
        options[argv[i]] = argv[i + 1];
    if (argc % 2 == 0 || options.size() != 3 || !options.contains("--data") ||
        !options.contains("--atlas-dir") || !options.contains("--out")) {
        return fail(USAGE);
    }
    auto text = platform::TextureLoader::readFile(options["--data"]);
    if (!text)
        return fail("cannot read " + options["--data"]);
    platform::Value source = platform::Value::parse(*text, nullptr, false);
    if (source.is_discarded())
        return fail(options["--data"] + " is not JSON");
    std::string error;
    auto data = platform::SkeletalParser::parse(source, error);
    if (!data)
        return fail(error);
    auto named = source.find("atlas");
    std::string atlas = named != source.end() && named->is_string() ? named->get<std::string>() : "";
    auto xml = platform::TextureLoader::readFile(
        (std::filesystem::path(options["--atlas-dir"]) / (atlas + ".xml")).string());
    std::map<std::string, platform::TextureAtlas::Region> regions;
    std::string imagePath;
    if (atlas.empty() || !xml || !platform::TextureAtlas::parse(*xml, regions, imagePath, error))
        return fail("cannot read the atlas \"" + atlas + "\" of " + data->name() + " " + error);
    if (auto missing = missingTexture(*data, regions); !missing.empty())
        return fail(data->name() + " shows " + missing + ", which the atlas " + atlas + " lacks");
    std::filesystem::path out(options["--out"]);
    std::filesystem::create_directories(out.parent_path());
    std::filesystem::path partial = out.string() + ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << source.dump() << "\n";
        if (!file)
            return fail("cannot write " + partial.string());
    }
    std::filesystem::rename(partial, out);
    return 0;
}
