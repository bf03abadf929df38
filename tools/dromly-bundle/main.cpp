// dromly-bundle: expands a bundle description (timelines by key frames) into
// an animation bundle zip holding bundle.json and the atlases it names.
//
//   dromly-bundle --description FILE.json --atlas-dir DIR --out BUNDLE.zip
//
// Each atlas NAME of the description is read from DIR/NAME.png and DIR/NAME.xml.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "AtlasNames.h"
#include "BundleZip.h"
#include "TimelineExpander.h"
#include "platform/anim/BundleCheck.h"

namespace {

// Returns the exit status, so that main can report and leave in one statement.
int fail(const std::string& message) {
    std::cerr << "dromly-bundle: " << message << "\n";
    return 1;
}

// Reads in binary mode, since pictures pass through here too and must keep their bytes on every
// platform. `bytes` is left alone when the file cannot be opened.
bool readFile(const std::filesystem::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream out;
    out << in.rdbuf();
    bytes = out.str();
    return true;
}

}  // namespace

const char* const USAGE = "usage: dromly-bundle --description FILE.json --atlas-dir DIR --out BUNDLE.zip";

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << USAGE << "\n";
        return 0;
    }
    std::string descriptionPath, atlasDir, out;
    // Options are read in pairs of name and value. The bound keeps argv[i + 1] inside the list, so
    // a last option without a value is not looked at here but refused by the count check below.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i];
        if (arg == "--description")
            descriptionPath = argv[i + 1];
        else if (arg == "--atlas-dir")
            atlasDir = argv[i + 1];
        else if (arg == "--out")
            out = argv[i + 1];
        else
            return fail("unknown option " + arg);
    }
    // argc counts the program name, so complete pairs make it odd: three options give 7.
    if (descriptionPath.empty() || atlasDir.empty() || out.empty() || argc % 2 == 0) {
        return fail(USAGE);
    }
    std::string text;
    if (!readFile(descriptionPath, text))
        return fail("cannot read " + descriptionPath);
    // A description that does not parse, or a member of the wrong type, throws; the handler below
    // turns that into a message with the description's path.
    try {
        platform::Value description = platform::Value::parse(text);
        platform::Value bundle = {{"format", platform::BundleCheck::FORMAT},
                                  {"version", platform::BundleCheck::VERSION},
                                  {"frameRate", description.value("frameRate", 60)},
                                  {"atlases", description.value("atlases", platform::Value::array())},
                                  {"timelines", platform::Value::object()}};
        std::vector<tools::BundleZip::Entry> entries;
        // The region names of all atlases together, since a timeline may use a texture from any of
        // them.
        std::set<std::string> textures;
        std::string error;
        for (const auto& atlas : bundle["atlases"]) {
            // An atlas that is not a string becomes an empty name, which the test below refuses
            // before it reads a file.
            std::string name = atlas.is_string() ? atlas.get<std::string>() : "";
            std::string png, xml;
            auto base = std::filesystem::path(atlasDir) / name;
            if (name.empty() || !readFile(base.string() + ".png", png) ||
                !readFile(base.string() + ".xml", xml)) {
                return fail("cannot read atlas " + base.string() + ".png/.xml");
            }
            // The same `error` serves the atlases, timelines and zip. It is still empty at each
            // call because every failure returns at once.
            auto names = tools::AtlasNames::read(xml, error);
            if (!error.empty())
                return fail(name + ".xml: " + error);
            textures.insert(names.begin(), names.end());
            // PNG data is already compressed, so the picture is stored and only the XML deflated.
            entries.push_back({name + ".png", png, false});
            entries.push_back({name + ".xml", xml, true});
        }
        // Unlike the frame rate and the atlases, the timelines have no default: at() throws when
        // they are missing.
        const platform::Value& timelines = description.at("timelines");
        for (const auto& [id, timeline] : timelines.items()) {
            bundle["timelines"][id] = tools::TimelineExpander::expand(timeline, error);
            if (!error.empty())
                return fail("timeline " + id + ": " + error);
        }
        // The check needs the expanded timelines and the full set of textures, and it comes before
        // the write, so a bundle it refuses never reaches the output path.
        auto problem = platform::BundleCheck::problem(
            bundle, [&](const std::string& texture) { return textures.contains(texture); });
        if (!problem.empty())
            return fail(problem);
        // bundle.json can only be made once the timelines are in, yet it goes to the front to be
        // the first entry of the zip.
        entries.insert(entries.begin(), {"bundle.json", bundle.dump(), true});
        if (!tools::BundleZip::write(out, entries, error))
            return fail(error);
    } catch (const std::exception& e) {
        return fail(descriptionPath + ": " + e.what());
    }
    return 0;
}
