// dromly-font: renders a TrueType font through SDL_ttf into a BMFont text
// descriptor and its page.
//
//   dromly-font --font FILE.ttf --size N --name NAME --out DIR [--face FACE] [--color RRGGBB]
//               [--outline W] [--chars FIRST-LAST[,FIRST-LAST...]] [--page-width W]
//
// NAME names the files; FACE, the name the game asks for the font by, is
// NAME unless given.
// The default characters are printable ASCII and Latin-1.
#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <iostream>
#include <sstream>

#include "FontMaker.h"

namespace {

int fail(const std::string& message) {
    std::cerr << "dromly-font: " << message << "\n";
    return 1;
}

// "32-126,160-255" into the code points it names; false when malformed.
bool parseRanges(const std::string& text, std::vector<Uint32>& out) {
    std::stringstream ranges(text);
    std::string range;
    while (std::getline(ranges, range, ',')) {
        auto dash = range.find('-');
        unsigned long first = std::stoul(range.substr(0, dash));
        unsigned long last = dash == std::string::npos ? first : std::stoul(range.substr(dash + 1));
        if (last < first || last > 0x10ffff)
            return false;
        for (unsigned long c = first; c <= last; ++c)
            out.push_back(Uint32(c));
    }
    return !out.empty();
}

// "RRGGBB" into an opaque colour; false when malformed.
bool parseColor(const std::string& text, SDL_Color& out) {
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    unsigned long rgb = std::stoul(text, nullptr, 16);
    out = {Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb), 255};
    return true;
}

}  // namespace

const char* const USAGE =
    "usage: dromly-font --font FILE.ttf --size N --name NAME --out DIR [--outline W] [--chars RANGES]";

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << USAGE << "\n";
        return 0;
    }
    std::string fontPath, name, out, chars = "32-126,160-255";
    tools::FontMaker::Options options;
    try {
        for (int i = 1; i + 1 < argc; i += 2) {
            std::string arg = argv[i], value = argv[i + 1];
            if (arg == "--font")
                fontPath = value;
            else if (arg == "--size")
                options.size = std::stoi(value);
            else if (arg == "--name")
                name = value;
            else if (arg == "--out")
                out = value;
            else if (arg == "--face")
                options.face = value;
            else if (arg == "--color") {
                if (!parseColor(value, options.fill))
                    return fail("bad --color " + value);
            } else if (arg == "--outline")
                options.outline = std::stoi(value);
            else if (arg == "--chars")
                chars = value;
            else if (arg == "--page-width")
                options.pageWidth = std::stoi(value);
            else
                return fail("unknown option " + arg);
        }
        if (!parseRanges(chars, options.codepoints))
            return fail("bad --chars " + chars);
    } catch (const std::exception&) {
        return fail("bad option value");
    }
    if (fontPath.empty() || name.empty() || out.empty() || argc % 2 == 0) {
        return fail(USAGE);
    }
    if (options.size <= 0 || options.outline < 0 || options.pageWidth < 16)
        return fail("bad size, outline or page");
    if (TTF_Init() != 0)
        return fail(TTF_GetError());
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), options.size);
    if (font == nullptr)
        return fail(fontPath + ": " + TTF_GetError());
    std::filesystem::create_directories(out);
    std::string error;
    bool written;
    {
        tools::FontMaker maker(font, options);
        written = maker.write(out, name, error);
    }
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_Quit();
    return written ? 0 : fail(error);
}
