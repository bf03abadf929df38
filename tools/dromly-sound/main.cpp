// dromly-sound: synthesises the game's effects and music loops as WAV files.
//
//   dromly-sound --description FILE.json --out DIR [--package NAME]
//
// The description holds "effects" and "music", each a map from sound name to
// its description. With --package the effects also go into DIR/NAME.zip, a
// sound library package (one "<name>.wav" entry per sound).
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "Synth.h"

namespace {

int fail(const std::string& message) {
    std::cerr << "dromly-sound: " << message << "\n";
    return 1;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    // Replaced whole, so a failed run never leaves half a sound.
    std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::binary);
        out << bytes;
        if (!out.flush())
            return false;
    }
    std::error_code failed;
    std::filesystem::rename(partial, path, failed);
    return !failed;
}

bool writePackage(const std::string& path, const std::map<std::string, std::string>& sounds) {
    // libzip writes no file for an empty archive; an empty package is still a
    // package: just the end-of-directory record.
    if (sounds.empty())
        return writeFile(path, std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    std::string partial = path + ".partial";
    int code = 0;
    zip_t* archive = zip_open(partial.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr)
        return false;
    for (const auto& [name, bytes] : sounds) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        zip_int64_t index = source ? zip_file_add(archive, (name + ".wav").c_str(), source, 0) : -1;
        if (index < 0) {
            if (source)
                zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        zip_file_set_mtime(archive, zip_uint64_t(index), 315532800, 0);
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return false;
    }
    std::error_code failed;
    std::filesystem::rename(partial, path, failed);
    return !failed;
}

}  // namespace

const char* const USAGE = "usage: dromly-sound --description FILE.json --out DIR [--package NAME]";

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << USAGE << "\n";
        return 0;
    }
    std::string descriptionPath, out, package;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i];
        if (arg == "--description")
            descriptionPath = argv[i + 1];
        else if (arg == "--out")
            out = argv[i + 1];
        else if (arg == "--package")
            package = argv[i + 1];
        else
            return fail("unknown option " + arg);
    }
    if (descriptionPath.empty() || out.empty() || argc % 2 == 0) {
        return fail(USAGE);
    }
    std::ifstream in(descriptionPath);
    if (!in)
        return fail("cannot read " + descriptionPath);
    std::stringstream text;
    text << in.rdbuf();
    platform::Value description;
    try {
        description = platform::Value::parse(text.str());
    } catch (const std::exception& e) {
        return fail(descriptionPath + ": " + e.what());
    }
    std::filesystem::create_directories(out);
    std::map<std::string, std::string> effects;
    for (const char* kind : {"effects", "music"}) {
        if (!description.contains(kind))
            continue;
        for (const auto& [name, sound] : description[kind].items()) {
            std::string error;
            bool isEffect = std::string(kind) == "effects";
            auto samples = isEffect ? tools::Synth::effect(sound, error) : tools::Synth::music(sound, error);
            if (!error.empty())
                return fail(name + ": " + error);
            std::string wav = tools::Synth::wav(samples);
            if (!writeFile(out + "/" + name + ".wav", wav))
                return fail("cannot write " + name + ".wav");
            if (isEffect)
                effects[name] = std::move(wav);
        }
    }
    if (!package.empty() && !writePackage(out + "/" + package + ".zip", effects)) {
        return fail("cannot write the package " + package + ".zip");
    }
    return 0;
}
