/*
 * Turns the command line into a BotOptions value or an error message, and holds the help texts.
 * The first argument fixes the command, which decides how some later options are read; the loop
 * then checks and stores each option in turn, and the needs of each command are checked once all
 * are read. The small readers above the public methods return an empty optional or false on bad
 * text, and parse words the message.
 */
#include "BotOptions.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "core/utils/StringUtil.h"

namespace dromly::bot {

namespace {

// Accepts the text only if the number uses all of it after trimming: "12" passes, "12x", "" and
// "+12" do not. A value too big for Number is refused, not wrapped, and an unsigned Number refuses
// a minus sign.
template <class Number>
std::optional<Number> wholeNumber(const std::string& text) {
    const std::string digits = StringUtil::trim(text);
    Number value{};
    const char* end = digits.data() + digits.size();
    auto [at, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc() || at != end)
        return std::nullopt;
    return value;
}

// Exact, case-sensitive names; strategyName gives the reverse mapping, so the two must change
// together.
std::optional<Strategy> strategyNamed(const std::string& name) {
    static const std::map<std::string, Strategy> names = {
        {"largest", Strategy::Largest}, {"goals", Strategy::Goals}, {"random", Strategy::Random}};
    auto found = names.find(name);
    if (found == names.end())
        return std::nullopt;
    return found->second;
}

// "A-B" or a single level "A".
bool readLevels(const std::string& text, BotOptions& options) {
    // The first dash splits the text, so a leading minus leaves an empty first part and is
    // refused: "3-7" gives 3 and 7, "-7" fails.
    const auto dash = text.find('-');
    const auto first = wholeNumber<int32_t>(text.substr(0, dash));
    // Without a dash the one level is both ends: "5" means 5 to 5.
    const auto last = dash == std::string::npos ? first : wholeNumber<int32_t>(text.substr(dash + 1));
    if (!first || !last || *first < 1 || *last < *first)
        return false;
    // Written only after both ends pass, so a refused text leaves the options untouched.
    options.firstLevel = *first;
    options.lastLevel = *last;
    return true;
}

bool isOneOf(const std::string& name, const std::vector<std::string>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// "a,b": each a booster the start throws.
std::optional<std::vector<std::string>> readBoosters(const std::string& text) {
    std::vector<std::string> names;
    std::string rest = text;
    // The step reads the `comma` that the body has just found, and an empty rest ends the loop.
    // "stripes,colorBomb" yields two names; one trailing comma is harmless because nothing remains
    // after it.
    for (std::size_t comma; !rest.empty(); rest = comma == std::string::npos ? "" : rest.substr(comma + 1)) {
        comma = rest.find(',');
        const std::string name = StringUtil::trim(rest.substr(0, comma));
        // An empty name between two commas is not in the list, so it fails here. Repeated names
        // are kept.
        if (!isOneOf(name, BotOptions::preLevelBoosters()))
            return std::nullopt;
        names.push_back(name);
    }
    // Reached with no names only when the text itself was empty.
    if (names.empty())
        return std::nullopt;
    return names;
}

// A result holds either options or a message: the empty optional marks the failure.
BotOptions::Result failed(const std::string& message) {
    return {std::nullopt, message};
}

}  // namespace

// The names a tap may carry in --taps; parse checks against this list and quotes it in its
// message.
const std::vector<std::string>& BotOptions::inGameBoosters() {
    static const std::vector<std::string> names = {"booster1", "booster2", "booster3", "booster4"};
    return names;
}

// The names --boosters accepts, a separate set from the in-game ones: "booster1" is refused there
// and "stripes" is refused in a tap.
const std::vector<std::string>& BotOptions::preLevelBoosters() {
    static const std::vector<std::string> names = {"stripes", "colorBomb", "areaBomb"};
    return names;
}

// Written by hand, not built from the parser, so a new option, strategy or booster name has to be
// added here and in help() as well.
std::string BotOptions::usage() {
    return "usage: dromly-bot play [--data FILE] --levels A-B --seed S [--runs N] "
           "[--strategy largest|goals|random] [--boosters a,b]\n"
           "                        [--in-game-boosters] [--rig FILE.json] [--fails N] [--close N]\n"
           "       dromly-bot replay [--data FILE] --level FILE.json --seed S --taps "
           "\"col,row;NAME:col,row;...\" "
           "[--boosters a,b] [--print]\n"
           "                        [--rig FILE.json] [--fails N] [--close N]\n"
           "       dromly-bot loop [--data FILE] --seed S [--set N] --positions P";
}

// Starts with usage(), so the synopsis is kept in one place.
std::string BotOptions::help() {
    return usage() +
           "\n\n"
           "Plays levels headless with the game's own rules, on the virtual clock, the random source\n"
           "seeded (run k of --runs plays with seed S + k).\n"
           "  play    one JSON line per run on standard output:\n"
           "          "
           "{\"level\",\"seed\",\"result\":\"win\"|\"lose\"|\"stuck\",\"moves\",\"movesLeft\",\n"
           "           \"movesLeftAtGoals\" (when the goals were reached; null if never),\"score\",\n"
           "           \"stars\",\"frames\",\"ms\",\"goals\":[{\"target\",\"amount\",\"left\"}],\n"
           "           \"taps\":\"col,row;...\"} (every tap the board took: replay --taps plays them again,\n"
           "           and so does the game: dromly --headless --level N --seed S --board-taps "
           "\"col,row;...\")\n"
           "          with --runs above 1, a summary per level on standard error.\n"
           "          --strategy goals (default): groups serving an open goal (by an obstacle among or\n"
           "          beside them, or under a wanted baby penguin), then a bomb whose blast frees\n"
           "          such a penguin's way, then the biggest;\n"
           "          largest: the biggest group; random: any group or bomb.\n"
           "  replay  one level row (a LEVELS entry, JSON) played with the given taps; --print\n"
           "          writes the board and the counters after the build and after every tap (once\n"
           "          the moves that time bombs cost are taken). A cell reads [j]type:colour[#N][m]:\n"
           "          j jelly, m jewel, #N a time bomb's moves left or an obstacle's lives left,\n"
           "          e.g. 501:1#3 409:0#2 j1:1.\n"
           "          A tap NAME:col,row arms the in-game booster NAME (booster1 the hammer, booster2\n"
           "          the snowblower, booster3 the firework, booster4 the snow cannon) as the boosters\n"
           "          bar would, then taps the cell; the player owns 9 of each. Its board is headed\n"
           "          \"board tap N col,row NAME\".\n"
           "  loop    the end-game loop's levels of a set: one line \"position <p> level <n>\" for\n"
           "          positions 1 to P, as the game deals them from the data's END_GAME and\n"
           "          LEVEL_POOL for the stored (signed) seed S and the description of set N\n"
           "          (default 1); level 0 when a pool is empty.\n"
           "--in-game-boosters (play): when an open goal counts an object that nothing but the hammer\n"
           "          removes (the oil rig), the runner arms a hammer (booster1) from its stock of 9 and "
           "taps\n"
           "          the object before any group; its tap is written booster1:col,row.\n"
           "--boosters: the boosters chosen on the start panel (stripes, colorBomb, areaBomb), thrown\n"
           "          onto the board as the level starts; with --print the \"board build\" is the board\n"
           "          once they have landed.\n"
           "--rig: the JSON object in FILE is the difficulty configuration (RIG_SYSTEM_DATA) of the\n"
           "          run, in place of the packaged one; replay --print then writes, after every board's\n"
           "          counters line, the difficulty figures of that board (the estimate made at the\n"
           "          start, then the one of each settled board after a tap), whatever its\n"
           "          DEBUG_RIG_SYSTEM says:\n"
           "          rig MATCHES NEEDED: 11 (100%) | MOVES LEFT: 10(100%) | IS PLAYER AHEAD: false |\n"
           "          RIG ACTIVE: false | WIN IN 4 MOVES: false [0] | R=33 | Y=33 | G=0 | B=33 | P=0\n"
           "--fails N, --close N: the player's failed and close attempts at the level played (the\n"
           "          difficulty mode is chosen from them); without them the player is a new one, with\n"
           "          no attempts.\n"
           "--data: the game data file (mobileData.bin or JSON); default build/data/mobileData.bin.\n"
           "Exit status: 0 done; 1 a run stuck or crashed, a level missing, or bad input (for loop: no\n"
           "END_GAME in the data); 2 a bad command line. DROMLY_BOT_LOG=1 shows the game's own log on\n"
           "standard error.";
}

// Looks at every argument, values included, so "help" anywhere counts. It has to be asked before
// parse, which would refuse "--help" as an unknown command.
bool BotOptions::asksForHelp(const std::vector<std::string>& args) {
    return std::any_of(args.begin(), args.end(), [](const std::string& arg) {
        return arg == "--help" || arg == "-h" || arg == "help";
    });
}

const char* BotOptions::strategyName(Strategy strategy) {
    switch (strategy) {
        case Strategy::Largest:
            return "largest";
        case Strategy::Random:
            return "random";
        // Goals shares the default branch, so a strategy added without its own case would be
        // reported as "goals".
        default:
            return "goals";
    }
}

// Stops at the first problem and returns its message. An option given twice keeps the last value.
// Apart from --in-game-boosters, an option the command has no use for is still read and checked,
// not refused.
BotOptions::Result BotOptions::parse(const std::vector<std::string>& args) {
    if (args.empty())
        return failed("no command: play, replay or loop");
    BotOptions options;
    // The command must be known before the loop, because --seed and --in-game-boosters depend on
    // it.
    if (args[0] == "play")
        options.command = Command::Play;
    else if (args[0] == "replay")
        options.command = Command::Replay;
    else if (args[0] == "loop")
        options.command = Command::Loop;
    else
        return failed("unknown command \"" + args[0] + "\"");
    // Flags record that an option was given where its value cannot tell: 0, for instance, is a
    // valid seed.
    bool hasSeed = false;
    bool hasLevels = false;
    bool hasTaps = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& name = args[i];
        // Options without a value are handled before the check for a following argument; otherwise
        // a closing --print would fail for want of one.
        if (name == "--print") {
            options.print = true;
            continue;
        }
        if (name == "--in-game-boosters") {
            if (options.command != Command::Play)
                return failed("--in-game-boosters is an option of play");
            options.useInGameBoosters = true;
            continue;
        }
        // This comes before the name is looked up, so an unknown option in last place is reported
        // as needing a value.
        if (i + 1 >= args.size())
            return failed("option " + name + " needs a value");
        // Advances past the value, which is taken as it stands even if it begins with dashes.
        const std::string& value = args[++i];
        if (name == "--data") {
            options.dataFile = value;
        } else if (name == "--levels") {
            if (!readLevels(value, options))
                return failed("--levels wants A-B with 1 <= A <= B, not \"" + value + "\"");
            hasLevels = true;
        } else if (name == "--seed" && options.command == Command::Loop) {
            // The loop's seed is signed and 32 bits wide, so -5 is valid here. This branch must
            // stay ahead of the general --seed one, which would otherwise catch it.
            const auto seed = wholeNumber<int32_t>(value);
            if (!seed)
                return failed("--seed wants a whole number from -2147483648 to 2147483647, not \"" + value +
                              "\"");
            options.loopSeed = *seed;
            hasSeed = true;
        } else if (name == "--set") {
            const auto set = wholeNumber<int32_t>(value);
            if (!set || *set < 1)
                return failed("--set wants a whole number above 0, not \"" + value + "\"");
            options.set = *set;
        } else if (name == "--positions") {
            const auto positions = wholeNumber<int32_t>(value);
            // The upper bound is checked here too, and the message builds its range from the same
            // constant.
            if (!positions || *positions < 1 || *positions > MAX_POSITIONS)
                return failed("--positions wants a whole number from 1 to " + std::to_string(MAX_POSITIONS) +
                              ", not \"" + value + "\"");
            options.positions = *positions;
        } else if (name == "--seed") {
            // For play and replay the seed is unsigned and 64 bits wide, so -5 is refused.
            const auto seed = wholeNumber<uint64_t>(value);
            if (!seed)
                return failed("--seed wants a whole number, not \"" + value + "\"");
            options.seed = *seed;
            hasSeed = true;
        } else if (name == "--runs") {
            const auto runs = wholeNumber<int32_t>(value);
            if (!runs || *runs < 1)
                return failed("--runs wants a whole number above 0, not \"" + value + "\"");
            options.runs = *runs;
        } else if (name == "--strategy") {
            const auto strategy = strategyNamed(value);
            if (!strategy)
                return failed("--strategy is largest, goals or random, not \"" + value + "\"");
            options.strategy = *strategy;
        } else if (name == "--rig") {
            options.rigFile = value;
        } else if (name == "--fails" || name == "--close") {
            // Both counts share one check, and 0 is allowed. The conditional below yields the
            // field itself, so the assignment writes to whichever one the option names.
            const auto count = wholeNumber<int32_t>(value);
            if (!count || *count < 0)
                return failed(name + " wants a whole number of 0 or more, not \"" + value + "\"");
            (name == "--fails" ? options.attempts.fails : options.attempts.close) = *count;
        } else if (name == "--boosters") {
            auto boosters = readBoosters(value);
            if (!boosters)
                return failed("--boosters wants names of " + joined(preLevelBoosters()) + ", not \"" + value +
                              "\"");
            options.boosters = std::move(*boosters);
        } else if (name == "--level") {
            options.levelFile = value;
        } else if (name == "--taps") {
            // CellList reads the form of the list; whether the booster names exist is checked
            // separately below, so each mistake gets its own message.
            auto taps = CellList::parse(value);
            if (!taps)
                return failed("--taps wants \"col,row;NAME:col,row;...\", not \"" + value + "\"");
            for (const Tap& tap : *taps) {
                // An empty booster is a plain tap and needs no check.
                if (!tap.booster.empty() && !isOneOf(tap.booster, inGameBoosters()))
                    return failed("a tap's booster is one of " + joined(inGameBoosters()) + ", not \"" +
                                  tap.booster + "\"");
            }
            // Stored only once every tap has passed.
            options.taps = std::move(*taps);
            hasTaps = true;
        } else {
            return failed("unknown option " + name);
        }
    }
    // Every command needs a seed, whichever of the two branches read it.
    if (!hasSeed)
        return failed("--seed is missing");
    if (options.command == Command::Play && !hasLevels)
        return failed("play needs --levels A-B");
    // An empty path given explicitly counts as missing too.
    if (options.command == Command::Replay && options.levelFile.empty())
        return failed("replay needs --level FILE.json");
    // The option refuses values below 1, so 0 can only mean it was not given.
    if (options.command == Command::Loop && options.positions == 0)
        return failed("loop needs --positions P");
    if (options.command == Command::Replay && !hasTaps)
        return failed("replay needs --taps");
    // Success carries the options with an empty message, the opposite of failed().
    return {options, {}};
}

}  // namespace dromly::bot
