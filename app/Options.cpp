/*
 * Turns the command line into an Options object, or into one error text. Options::parse() goes
 * through the arguments once, hands the harder values to the small parsers and file readers here,
 * and at the end checks the options that depend on each other. parseTap(), parseShot(),
 * parseWindow() and readLevelRow() change their output once the whole input is accepted, while
 * readTaps() and parse() fill theirs as they go, so a false return can leave those partly filled.
 */
#include "Options.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "BoardTaps.h"
#include "platform/value/NumberText.h"
#include "single/model/Serializer.h"

namespace dromly {

namespace {

// Outside input as an error message shows it: in double quotes, every byte
// that is not printable ASCII (and the quote and backslash) escaped, cut to a
// length a terminal line holds. A binary file's line cannot garble the
// terminal or hide the reason.
std::string shownQuoted(const std::string& text) {
    // The limit counts bytes of input, not characters shown: an escaped byte takes up to four, so
    // 60 bytes can fill 240 characters.
    constexpr std::size_t SHOWN = 60;
    static const char* HEX = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < SHOWN; ++i) {
        // Unsigned, so that a byte above 0x7f gives a digit index from 0 to 15 below and not a
        // negative one. The byte 0x1b splits into 1 and b and is shown as \x1b.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '"' || byte == '\\')
            out += std::string("\\") + static_cast<char>(byte);
        else if (byte >= 0x20 && byte < 0x7f)
            out += static_cast<char>(byte);
        else
            out += std::string("\\x") + HEX[byte >> 4] + HEX[byte & 0xf];
    }
    out += "\"";
    if (text.size() > SHOWN)
        out += " (" + std::to_string(text.size()) + " bytes, cut)";
    return out;
}

// "a,b" into its names; empty ones are dropped.
std::vector<std::string> splitNames(const std::string& text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    // Without a further comma, min() turns npos into the text's length, and start then lands one
    // past it and ends the loop. "a,,b" gives a from 0 to 1, nothing at 2, and b from 3 to 4.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        if (comma > start)
            names.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return names;
}

// Whether the text ends in "@" and digits, the form of a picture on a frame.
bool namesFrame(const std::string& text) {
    const auto at = text.rfind('@');
    return at != std::string::npos && at > 0 && at + 1 < text.size() &&
           text.find_first_not_of("0123456789", at + 1) == std::string::npos;
}

}  // namespace

// Cuts the text at its first comma and first "@", and at a "+" after that: "120,300@45+10" is x
// 120, y 300, frame 45, held for 10 frames. The tap is written once every part has passed, so a
// refused text leaves the caller's tap as it was.
bool Options::parseTap(const std::string& text, Tap& tap) {
    auto comma = text.find(',');
    auto at = text.find('@');
    if (comma == std::string::npos || at == std::string::npos || at < comma)
        return false;
    // A held touch adds "+N", the frames it stays down.
    const auto plus = text.find('+', at);
    // Ends before the "+" when there is one. In "120,300@45+10" the "@" is at 7 and the "+" at 10,
    // which leaves 10 - 7 - 1 = 2 characters, "45".
    const std::string frame =
        text.substr(at + 1, plus == std::string::npos ? std::string::npos : plus - at - 1);
    Tap parsed;
    if (!platform::NumberText::parse(text.substr(0, comma), parsed.x) ||
        !platform::NumberText::parse(text.substr(comma + 1, at - comma - 1), parsed.y) ||
        !platform::NumberText::parse(frame, parsed.frame))
        return false;
    // A "+" must be followed by at least one frame, so "+0" or a bare "+" refuses the whole tap;
    // without a "+", holdFrames keeps its default.
    if (plus != std::string::npos &&
        (!platform::NumberText::parse(text.substr(plus + 1), parsed.holdFrames) || parsed.holdFrames < 1))
        return false;
    // Frame 0 is refused because a run counts its frames from 1 and would not reach it; infinities
    // and NaN name no place on the stage.
    if (!std::isfinite(parsed.x) || !std::isfinite(parsed.y) || parsed.frame < 1)
        return false;
    tap = parsed;
    return true;
}

// "out.png@30" becomes the file out.png and frame 30. namesFrame() has made sure of the digits,
// but "out.png@0" gets as far as the number and is turned away there.
bool Options::parseShot(const std::string& text, Shot& shot) {
    if (!namesFrame(text))
        return false;
    const auto at = text.rfind('@');
    Shot parsed{text.substr(0, at), 0};
    if (!platform::NumberText::parse(text.substr(at + 1), parsed.frame) || parsed.frame < 1)
        return false;
    shot = parsed;
    return true;
}

// Splits at the first "x": "450x800" is 450 wide and 800 high. Both limits are themselves allowed,
// and size keeps its old value when the text is refused.
bool Options::parseWindow(const std::string& text, WindowSize& size) {
    constexpr int SMALLEST = 100, LARGEST = 4096;
    const auto cross = text.find('x');
    if (cross == std::string::npos)
        return false;
    WindowSize parsed;
    if (!platform::NumberText::parse(text.substr(0, cross), parsed.width) ||
        !platform::NumberText::parse(text.substr(cross + 1), parsed.height))
        return false;
    for (int side : {parsed.width, parsed.height})
        if (side < SMALLEST || side > LARGEST)
            return false;
    size = parsed;
    return true;
}

// Adds the file's taps to those already in the list and stops at the first line that is not one;
// the taps read before that line stay in the list.
bool Options::readTaps(const std::string& path, std::vector<Tap>& taps, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the taps file " + path;
        return false;
    }
    std::string line;
    // Blank and comment lines are counted too, so the number in an error is the line's place in
    // the file.
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // The carriage return counts as blank here and below, so files with Windows line ends read
        // the same.
        auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        // Finds something for certain, as the line has a character that is not blank. For two
        // spaces, "10,20@5" and a carriage return, first is 2 and last is 8, which gives the 7
        // characters of the tap.
        auto last = line.find_last_not_of(" \t\r");
        Tap tap;
        if (!parseTap(line.substr(first, last - first + 1), tap)) {
            error = path + ":" + std::to_string(lineNo) +
                    ": not a tap (x,y@frame or x,y@frame+n): " + shownQuoted(line);
            return false;
        }
        taps.push_back(tap);
    }
    return true;
}

bool Options::readLevelRow(const std::string& path, platform::Value& row, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the level row " + path;
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The last argument asks for a discarded value in place of an exception when the text is
    // malformed, and the next test turns that into an error.
    platform::Value read = platform::Value::parse(text, nullptr, false);
    if (read.is_discarded()) {
        error = "the level row in " + path + " is not JSON";
        return false;
    }
    // Checked before the row is handed out, because parse() takes its first entry as the level
    // number without looking again.
    if (std::optional<std::string> fault = Serializer::findRowFault(read)) {
        error = "the level row in " + path + " cannot be a level: " + *fault;
        return false;
    }
    row = std::move(read);
    return true;
}

// An option given twice with a single value keeps the later one, while --tap, --taps and
// --screenshot FILE@FRAME add to their lists. On false, error holds the reason for the first
// argument that failed.
bool Options::parse(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop goes on
        // with the option after. The value is taken whatever it looks like: "--stats --offline"
        // names a file called --offline and does not set offline.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--offline") {
            options.offline = true;
        } else if (arg == "--draw-gl") {
            options.drawGl = true;
        } else if (arg == "--log-board") {
            options.logBoard = true;
        } else if (arg == "--no-tutorials") {
            options.noTutorials = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--frames") {
            long frames = 0;
            if (!value(text))
                return false;
            // Zero is accepted: a headless run then plays no frame and goes straight to its
            // closing steps.
            if (!platform::NumberText::parse(text, frames) || frames < 0) {
                error = "--frames takes a number of frames, not " + shownQuoted(text);
                return false;
            }
            options.frames = frames;
        } else if (arg == "--screenshot") {
            Shot shot;
            if (!value(text))
                return false;
            // The form alone decides: text not ending in "@" and digits is the picture after the
            // last frame. Something like "a.png@0" has the form but fails in parseShot(), so it is
            // an error and not an odd file name.
            if (!namesFrame(text)) {
                options.screenshot = text;
            } else if (parseShot(text, shot)) {
                options.shots.push_back(shot);
            } else {
                error = "--screenshot takes FILE or FILE@FRAME, not " + shownQuoted(text);
                return false;
            }
        } else if (arg == "--window") {
            if (!value(text))
                return false;
            if (!parseWindow(text, options.window)) {
                // The limits in this text repeat those in parseWindow(), so the two have to change
                // together.
                error = "--window takes WIDTHxHEIGHT in pixels (100 to 4096 each), not " + shownQuoted(text);
                return false;
            }
        } else if (arg == "--stats") {
            if (!value(text))
                return false;
            options.stats = text;
        } else if (arg == "--storage") {
            if (!value(text))
                return false;
            options.storage = text;
        } else if (arg == "--server") {
            if (!value(text))
                return false;
            options.server = text;
        } else if (arg == "--tap") {
            Tap tap;
            if (!value(text))
                return false;
            if (!parseTap(text, tap)) {
                error = "--tap takes x,y@frame or x,y@frame+n, not " + shownQuoted(text);
                return false;
            }
            options.taps.push_back(tap);
        } else if (arg == "--taps") {
            // value() and readTaps() have each set error when they return false, so nothing is
            // added here.
            if (!value(text) || !readTaps(text, options.taps, error))
                return false;
        } else if (arg == "--level") {
            // Read as a long and held to 1 to 1000000 first, so the narrowing to int below cannot
            // lose anything.
            long level = 0;
            if (!value(text))
                return false;
            if (!platform::NumberText::parse(text, level) || level < 1 || level > 1000000) {
                error = "--level takes a level number, not " + shownQuoted(text);
                return false;
            }
            options.level = int(level);
        } else if (arg == "--level-row") {
            if (!value(text) || !readLevelRow(text, options.levelRow, error))
                return false;
        } else if (arg == "--boosters") {
            if (!value(text))
                return false;
            options.boosters = splitNames(text);
        } else if (arg == "--sandbox") {
            if (!value(text))
                return false;
            options.sandbox = text;
        } else if (arg == "--seed") {
            unsigned long long seed = 0;
            if (!value(text))
                return false;
            if (!platform::NumberText::parse(text, seed)) {
                error = "--seed takes a whole number, not " + shownQuoted(text);
                return false;
            }
            options.seed = seed;
        } else if (arg == "--board-taps") {
            if (!value(text))
                return false;
            std::optional<std::vector<Cell>> cells = CellList::parse(text);
            // A list that reads well but holds no cell is refused as well, since an empty list
            // would later look as if the option had not been given.
            if (!cells || cells->empty()) {
                error = "--board-taps takes \"col,row;col,row;...\" (NAME:col,row arms a booster), not \"" +
                        text + "\"";
                return false;
            }
            // Every name is checked before the list is taken over, so a wrong one ends the start
            // and not a run halfway through its taps. An empty name is a plain tap.
            for (const Cell& cell : *cells) {
                if (!cell.booster.empty() && !BoardTaps::isInGameBooster(cell.booster)) {
                    error = "a board tap's booster is booster1, booster2, booster3 or booster4, not " +
                            shownQuoted(cell.booster);
                    return false;
                }
            }
            options.boardTaps = std::move(*cells);
        } else {
            error = "unknown option " + shownQuoted(arg);
            return false;
        }
    }
    // Done after the loop so that --level and --level-row may come in either order. A row numbered
    // 12 sets the level to 12 by itself, agrees with --level 12, and is refused beside --level 7.
    if (!options.levelRow.is_null()) {
        const int number = options.levelRow[0].get<int>();
        if (options.level && *options.level != number) {
            error = "--level " + std::to_string(*options.level) + " is not the number of the level row, " +
                    std::to_string(number);
            return false;
        }
        options.level = number;
    }
    // Has to follow the block above, which sets the level from a row: --level-row alone is then
    // enough for --board-taps.
    if (!options.boardTaps.empty() && !options.level) {
        error = "--board-taps needs --level N";
        return false;
    }
    return true;
}

// Plain text kept by hand beside parse(): an option added or changed there needs its line here as
// well.
std::string Options::usage() {
    return "usage: dromly [options]\n"
           "  --headless         no window: null renderer, virtual clock (1000/60 ms a frame)\n"
           "  --frames N         stop after N frames\n"
           "  --screenshot FILE  after the last frame, draw the stage headless and write it as PNG\n"
           "  --screenshot FILE@FRAME  headless: the same once that frame is drawn (repeatable)\n"
           "  --window WxH       the window's size in pixels (headless: the size the runtime reports), "
           "450x800 by default\n"
           "  --storage DIR      the application storage directory\n"
           "  --server URL       the game server's API address\n"
           "  --offline          the device has no network\n"
           "  --tap X,Y@FRAME    tap the stage at X,Y (stage coordinates) on that frame (repeatable)\n"
           "  --tap X,Y@FRAME+N  touch it there on that frame and let go N frames later (held)\n"
           "  --taps FILE        taps from a file, one X,Y@FRAME or X,Y@FRAME+N a line\n"
           "  --level N          play level N once the game has started, instead of the map\n"
           "  --level-row FILE   play the level row (a LEVELS entry, JSON) in FILE as the level of its\n"
           "                     number, in place of the game data's row (implies --level)\n"
           "  --boosters A,B     the boosters chosen for that level (movesBonus, stripes, colorBomb, "
           "areaBomb)\n"
           "  --seed S           seed the random source, so that a run replays exactly\n"
           "  --sandbox FILE     script the store, adverts, consent, social network, Apple sign-in and\n"
           "                     rating stand-ins from a JSON file (see docs/sandbox.md)\n"
           "  --board-taps \"C,R;C,R;...\"  tap these cells (column,row) of that level's board, each once\n"
           "                     the board is at rest, as `dromly-bot` prints them; a headless run then\n"
           "                     ends with the level. NAME:C,R first arms the in-game booster NAME\n"
           "                     (booster1 .. booster4), one out of the player's stock or bought\n"
           "  --log-board        write the board and its counters each time it settles\n"
           "  --no-tutorials     play without the tutorial steps, as dromly-bot does (--board-taps too)\n"
           "  --stats FILE       headless: write a JSON line a frame (its time, batches, draw calls,\n"
           "                     quads, display objects and screen)\n"
           "  --draw-gl          headless: draw every frame through headless GL too (no picture written),\n"
           "                     so each --stats line has the frame's GL draw calls\n"
           "  --version          print the version and exit\n"
           "  --help             print this and exit\n"
           "  --render-demo [FILE]  alone: show a small drawing demo (or write it to FILE as PNG)\n";
}

}  // namespace dromly
