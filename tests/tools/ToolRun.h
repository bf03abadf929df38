/*
 * Gives tool tests a scratch directory, a way to launch a built executable through the shell, and
 * readers and writers for its input and output. A test typically fills a TempDir, calls run, then
 * inspects the results with readPng, readText and records. Pixels is tightly packed, four bytes a
 * pixel with no padding between rows, and readPng and writePng convert between that layout and SDL
 * surfaces.
 */
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// Helpers for the tests that run the build's tools as the build does.
namespace toolrun {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        // The process id keeps test processes running side by side apart, and the counter
        // separates folders within one process.
        static std::atomic<int> count{0};
        _path = fs::temp_directory_path() /
                ("dromly-tool-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
        fs::create_directories(_path);
    }
    ~TempDir() { fs::remove_all(_path); }
    const fs::path& path() const { return _path; }
    std::string operator/(const std::string& name) const { return (_path / name).string(); }

private:
    fs::path _path;
};

// Runs a tool of the build with the arguments; its exit code.
inline int run(const std::string& tool, const std::vector<std::string>& args) {
    std::string command = std::string(DROMLY_BINARY_DIR) + "/tools/" + tool;
    // The quotes keep a path with spaces together as one argument, so an argument must not contain
    // a single quote itself.
    for (const auto& arg : args)
        command += " '" + arg + "'";
    command += " 2>/dev/null";
    int status = std::system(command.c_str());
    // Exit codes run from 0 to 255, so -1 cannot be confused with one; it means the command did
    // not exit normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// RGBA pixels of a PNG; empty when it cannot be read.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // Not bounds-checked: x and y must lie inside the picture. At width 10, pixel (3, 2) starts at
    // byte (2 * 10 + 3) * 4 = 92.
    const std::uint8_t* at(int x, int y) const { return rgba.data() + (std::size_t(y) * width + x) * 4; }
};

inline Pixels readPng(const std::string& path) {
    Pixels pixels;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr)
        return pixels;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    pixels.width = rgba->w;
    pixels.height = rgba->h;
    pixels.rgba.resize(std::size_t(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row because a surface's pitch can be larger than width * 4.
        std::memcpy(pixels.rgba.data() + std::size_t(y) * rgba->w * 4,
                    static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch, std::size_t(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return pixels;
}

inline bool writePng(const std::string& path, const Pixels& pixels) {
    // The surface borrows the vector's memory instead of copying it, so the pixels must stay alive
    // until it is freed.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.rgba.data()), pixels.width,
                                           pixels.height, 32, pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
    bool saved = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

// The key=value attributes of every line or element that starts with `tag`,
// in order (XML elements or BMFont lines alike).
inline std::vector<std::map<std::string, std::string>> records(const std::string& text,
                                                               const std::string& tag) {
    std::vector<std::map<std::string, std::string>> out;
    std::regex element("(?:<|^)" + tag + R"(\b([^>\n]*))", std::regex::multiline);
    // A quoted value lands in group 2 and a bare one in group 3. Values are kept as written, with
    // XML entities left undecoded.
    std::regex attribute(R"re((\w+)\s*=\s*(?:"([^"]*)"|([^\s/>]+)))re");
    for (std::sregex_iterator it(text.begin(), text.end(), element), end; it != end; ++it) {
        std::map<std::string, std::string> fields;
        std::string body = (*it)[1];
        for (std::sregex_iterator a(body.begin(), body.end(), attribute); a != end; ++a) {
            fields[(*a)[1]] = (*a)[2].matched ? (*a)[2].str() : (*a)[3].str();
        }
        out.push_back(fields);
    }
    return out;
}

struct Box {
    int x, y, width, height;
};

// Touching edges do not count: boxes at x 0 and x 10, both 10 wide, do not overlap.
inline bool overlap(const Box& a, const Box& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace toolrun
