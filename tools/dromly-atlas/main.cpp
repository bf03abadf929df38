// dromly-atlas: packs PNG and SVG frames into one atlas PNG and its XML
// descriptor. Each frame is named after its file, without the extension.
//
//   dromly-atlas --name NAME --out DIR [--scale S] [--padding P] [--extrude E]
//                [--max-size N] [--trim] [--shelf] FILE_OR_DIR...
//   dromly-atlas --picture OUT.jpg|OUT.png [--scale S] FILE
//
// A directory stands for its .png and .svg files, its subfolders' included,
// in name order. A frame in a subfolder keeps the folder part in its name, as
// the game asks for it: DIR/panels/panelBack.svg is "panels/panelBack".
//
// --picture renders one drawing on its own, not packed: a screen background,
// which the game loads as a JPEG file of its own.
#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "AtlasMaker.h"

namespace fs = std::filesystem;

namespace {

// Backgrounds sit behind the board: soft gradients that stay smooth at this.
constexpr int JPEG_QUALITY = 90;

int fail(const std::string& message) {
    std::cerr << "dromly-atlas: " << message << "\n";
    return 1;
}

struct FrameFile {
    fs::path path;
    std::string name;
};

std::vector<FrameFile> framesOf(const fs::path& input) {
    if (!fs::is_directory(input))
        return {{input, input.stem().string()}};
    std::vector<FrameFile> files;
    for (const auto& entry : fs::recursive_directory_iterator(input)) {
        auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".png" || ext == ".svg")) {
            fs::path relative = entry.path().lexically_relative(input);
            files.push_back({entry.path(), (relative.parent_path() / relative.stem()).generic_string()});
        }
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return files;
}

int writePicture(const std::string& out, const std::vector<FrameFile>& frames, double scale) {
    if (frames.size() != 1)
        return fail("--picture renders exactly one drawing");
    std::string error;
    auto image = tools::Image::load(frames[0].path.string(), scale, error);
    if (image.empty())
        return fail(error.empty() ? frames[0].path.string() + ": empty image" : error);
    const fs::path target(out);
    if (target.has_parent_path())
        fs::create_directories(target.parent_path());
    // A picture with see-through parts (a logo) keeps them as PNG.
    const bool png = target.extension() == ".png";
    if (!(png ? image.savePng(out, error) : image.saveJpeg(out, JPEG_QUALITY, error)))
        return fail(error);
    SDL_Quit();
    return 0;
}

}  // namespace

const char* const USAGE =
    "usage: dromly-atlas --name NAME --out DIR [--scale S] [--padding P] [--extrude E] [--max-size N] "
    "[--trim] [--shelf] FILE_OR_DIR...\n"
    "       dromly-atlas --picture OUT.jpg|OUT.png [--scale S] FILE";

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << USAGE << "\n";
        return 0;
    }
    tools::AtlasMaker::Options options;
    std::string name, out, picture;
    double scale = 1;
    std::vector<FrameFile> frames;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        try {
            if (arg == "--name")
                name = value();
            else if (arg == "--picture")
                picture = value();
            else if (arg == "--out")
                out = value();
            else if (arg == "--scale")
                scale = std::stod(value());
            else if (arg == "--padding")
                options.padding = std::stoi(value());
            else if (arg == "--max-size")
                options.maxSize = std::stoi(value());
            else if (arg == "--extrude")
                options.extrude = std::stoi(value());
            else if (arg == "--trim")
                options.trim = true;
            else if (arg == "--shelf")
                options.shelf = true;
            else if (arg.starts_with("--"))
                return fail("unknown option " + arg);
            else
                for (auto& f : framesOf(arg))
                    frames.push_back(f);
        } catch (const std::exception&) {
            return fail("bad value for " + arg);
        }
    }
    if (!picture.empty())
        return scale > 0 ? writePicture(picture, frames, scale) : fail("bad scale");
    if (name.empty() || out.empty() || frames.empty()) {
        return fail(USAGE);
    }
    if (scale <= 0 || options.padding < 0 || options.extrude < 0 || options.maxSize < 16)
        return fail("bad scale, padding or size");
    tools::AtlasMaker maker(options);
    std::string error;
    for (const auto& frame : frames) {
        auto image = tools::Image::load(frame.path.string(), scale, error);
        if (image.empty())
            return fail(error.empty() ? frame.path.string() + ": empty image" : error);
        if (!maker.add(frame.name, std::move(image), error))
            return fail(error);
    }
    fs::create_directories(out);
    if (!maker.write(out, name, error))
        return fail(error);
    SDL_Quit();
    return 0;
}
