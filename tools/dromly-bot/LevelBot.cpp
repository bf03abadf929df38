/*
 * Carries out the runner's three commands: playing levels with a tap chooser, replaying a given
 * list of taps on one level row, and listing the levels the loop deals. run reads the options and
 * the game data, puts in a difficulty file if one is named, and hands over to the command. Playing
 * and replaying share one cycle: wait for a decision point, tap, wait again, and read the counters
 * while the shell is still alive, since they come from the game's models. Results go to out and
 * complaints and summaries to err, so the JSON lines stay apart from the messages.
 */
#include "LevelBot.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <utility>

#include "BotShell.h"
#include "LevelRun.h"
#include "TapChooser.h"
#include "core/utils/CellList.h"
#include "single/Context.h"
#include "single/board/registry/BoardText.h"
#include "single/board/registry/GameFieldView.h"
#include "single/model/EndGameLoopModel.h"
#include "single/model/GameModel.h"
#include "single/model/Serializer.h"
#include "single/model/UserModel.h"
#include "single/model/vos/UserVO.h"
#include "single/view/game/RigSystemRateView.h"
#include "single/view/game/RigSystemView.h"

namespace dromly::bot {

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A record that is no object, a missing field and a field that is no number all read as 0.
int32_t intField(const platform::Value& record, const char* name) {
    const platform::Value value =
        record.is_object() ? record.value(name, platform::Value()) : platform::Value();
    return value.is_number() ? value.get<int32_t>() : 0;
}

// The counters of the run as the game holds them; after the end, the
// level's summary decides the score and the stars.
void readCounters(const LevelRun& run, RunResult& result) {
    const GameModel& model = Context::gameModel();
    result.movesLeft = model.movesLeft();
    result.movesLeftAtGoals = run.movesLeftAtGoals();
    result.timeLeft = run.timeLeft();
    result.score = model.score();
    result.frames = run.frames();
    result.goals = run.goals();
    // Before the end there is no verdict to read: result.result keeps what the caller or
    // awaitDecision put there, such as "stuck".
    if (!run.ended())
        return;
    const platform::Value& summary = run.summary();
    result.score = intField(summary, "score");
    result.stars = intField(summary, "stars");
    const platform::Value ending = summary.is_object() ? summary.value("ending", platform::Value()) : nullptr;
    result.ending = ending.is_string() ? ending.get<std::string>() : "";
    // Whatever is not the success ending counts as a loss, a summary without an ending included.
    result.result = result.ending == GameModel::END_SUCCESS ? "win" : "lose";
}

// Waits for the next decision point; false when play cannot go on (the
// level ended, or the board did not settle within the bound).
bool awaitDecision(LevelRun& run, RunResult& result) {
    const LevelRun::Stop stop = run.advance();
    if (stop == LevelRun::Stop::Stuck) {
        result.result = "stuck";
        result.reason = run.stuckReason();
    }
    // When the level has ended this is false too, but result.result is left alone; readCounters
    // fills it in from the summary.
    return stop == LevelRun::Stop::Decision;
}

// "dromly-bot: 300 runs, 461695 frames (7695 s of play) in 8.1 s: 950 times
// real time": the game's own time, at 60 frames a second, over the wall time.
std::string speedLine(int runs, int64_t frames, double milliseconds) {
    // In the example above, 461695 / 60 gives 7695 s of play, and 7695 / 8.1 gives 950.
    const double played = static_cast<double>(frames) / 60;
    const double wall = milliseconds / 1000;
    std::ostringstream line;
    line.setf(std::ios::fixed);
    line.precision(0);
    line << "dromly-bot: " << runs << " runs, " << frames << " frames (" << played << " s of play) in ";
    // The precision holds until it is changed, so it is switched to one decimal for the wall time
    // and back again after it.
    line.precision(1);
    line << wall << " s: ";
    line.precision(0);
    line << (wall > 0 ? played / wall : 0) << " times real time";
    return line.str();
}

// number repeats row[0], which readRow has checked to be an integer, so users of the row need not
// look inside it.
struct ReplayRow {
    platform::Value row;
    int32_t number = 0;
};

// A `LEVELS` row: [number, mode, stars, settings, layout, ...].
std::optional<ReplayRow> readRow(const std::string& path, std::string& error) {
    const std::optional<std::string> text = BotShell::readFile(path);
    if (!text) {
        error = "cannot open the level row " + path;
        return std::nullopt;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, which is tested next.
    platform::Value row = platform::Value::parse(*text, nullptr, false);
    if (row.is_discarded()) {
        error = "the level row in " + path + " is not JSON";
        return std::nullopt;
    }
    // The size is tested before row[0] and row[4] are touched. A row of four entries is refused
    // here, as is one whose layout is an empty array.
    if (!row.is_array() || row.size() < 5 || !row[0].is_number_integer() || !row[4].is_array() ||
        row[4].empty()) {
        error = "the level row in " + path + " is not [number, mode, stars, settings, layout, ...]";
        return std::nullopt;
    }
    // This closer check comes after the shape test, so it is given a row that has at least its
    // five leading entries.
    if (std::optional<std::string> fault = Serializer::findRowFault(row)) {
        error = "the level row in " + path + " cannot be a level: " + *fault;
        return std::nullopt;
    }
    return ReplayRow{row, row[0].get<int32_t>()};
}

// The game data with the row in place of the catalogue's row of that number.
platform::Value withRow(const platform::Value& gameData, const ReplayRow& replay) {
    // The change is made on a copy; the caller's game data keeps its own row.
    platform::Value data = gameData;
    platform::Value& levels = data["LEVELS"];
    if (!levels.is_array())
        levels = platform::Value::array();
    for (platform::Value& row : levels) {
        if (row.is_array() && !row.empty() && row[0] == replay.number) {
            row = replay.row;
            return data;
        }
    }
    // No row has this number, so the new one is appended, and a level the catalogue lacks can be
    // replayed too.
    levels.push_back(replay.row);
    return data;
}

bool hasLevel(const platform::Value& gameData, int32_t level) {
    // Data that is no object gives null here, which the array test below turns into "no such
    // level". Rows that are not arrays, or are empty, are passed over.
    const platform::Value& levels =
        gameData.is_object() ? gameData.value("LEVELS", platform::Value()) : nullptr;
    if (!levels.is_array())
        return false;
    return std::any_of(levels.begin(), levels.end(), [level](const platform::Value& row) {
        return row.is_array() && !row.empty() && row[0] == level;
    });
}

// What a level's runs came to, for whoever tunes the level:
// "dromly-bot: level 5: 20 runs, 14 won (70%), 6 lost, 0 stuck; moves 18.4, score 2310, stars 0:6 1:3 2:7
// 3:4" (moves and score are means over the runs).
class LevelSummary {
public:
    explicit LevelSummary(int32_t level) : _level(level) {}
    void add(const RunResult& result) {
        ++_runs;
        ++_results[result.result];
        _moves += result.moves;
        _score += result.score;
        // The clamp keeps the index within the four counters: a value below 0 counts as 0 stars,
        // one above 3 as 3.
        ++_stars[static_cast<std::size_t>(std::clamp(result.stars, 0, 3))];
    }
    std::string line() const {
        std::ostringstream text;
        // At least 1, so that a summary without runs does not divide by zero.
        const double runs = std::max(_runs, 1);
        text.setf(std::ios::fixed);
        text.precision(1);
        // Adding 0.5 before the cast rounds the share to the nearest percent: 2 wins of 3 runs
        // give 66.67 + 0.5, shown as 67%.
        text << "dromly-bot: level " << _level << ": " << _runs << " runs, " << count("win") << " won ("
             << static_cast<int>(100.0 * count("win") / runs + 0.5) << "%), " << count("lose") << " lost, "
             << count("stuck") << " stuck";
        if (count("crash") > 0)
            text << ", " << count("crash") << " crashed";
        // The means are taken over all runs, stuck and crashed ones included, with whatever moves
        // and score those had recorded.
        text << "; moves " << _moves / runs;
        text.precision(0);
        text << ", score " << _score / runs << ", stars";
        for (std::size_t stars = 0; stars < _stars.size(); ++stars)
            text << ' ' << stars << ':' << _stars[stars];
        return text.str();
    }

private:
    int count(const std::string& result) const {
        // A lookup with find adds no entry, so it works on a const summary; a result that did not
        // occur counts 0.
        auto found = _results.find(result);
        return found == _results.end() ? 0 : found->second;
    }

    int32_t _level;
    int _runs = 0;
    std::map<std::string, int> _results;
    double _moves = 0;
    double _score = 0;
    std::array<int, 4> _stars{};
};

// The configuration file's object as the game data's RIG_SYSTEM_DATA.
bool useRigFile(const std::string& path, platform::Value& gameData, std::string& error) {
    const std::optional<std::string> text = BotShell::readFile(path);
    if (!text) {
        error = "cannot open the difficulty configuration " + path;
        return false;
    }
    platform::Value rig = platform::Value::parse(*text, nullptr, false);
    if (rig.is_discarded() || !rig.is_object()) {
        error = "the difficulty configuration in " + path + " is not a JSON object";
        return false;
    }
    if (!gameData.is_object())
        gameData = platform::Value::object();
    // The file's object replaces the packaged one whole. Entries missing from the file are not
    // filled in from the packaged configuration.
    gameData["RIG_SYSTEM_DATA"] = std::move(rig);
    return true;
}

// The player's record as a player with those attempts at the level holds it.
void setPastAttempts(int32_t level, const PastAttempts& attempts) {
    const std::shared_ptr<UserVO>& record = Context::userModel().user();
    if (!record)
        return;
    // A count of 0 writes no entry, so a new player's record stays as the shell set it up. Callers
    // do this after creating the shell, which provides the record, and before creating the
    // LevelRun, so the attempts are there when the level starts.
    if (attempts.fails > 0)
        UserVO::setLevelEntry(record->levelFails(), level, attempts.fails);
    if (attempts.close > 0)
        UserVO::setLevelEntry(record->closeAttempts(), level, attempts.close);
}

// number is counted from 1, as the callers pass i + 1. The third tap reads "tap 3 (4,5)", or "tap
// 3 (NAME:4,5)" when it carries a booster.
std::string tapText(std::size_t number, const Tap& tap) {
    std::ostringstream text;
    text << "tap " << number << " (" << (tap.booster.empty() ? "" : tap.booster + ":") << tap.column << ","
         << tap.row << ")";
    return text.str();
}

}  // namespace

std::string RunResult::jsonLine() const {
    platform::Value line = platform::Value::object();
    line["level"] = level;
    line["seed"] = seed;
    line["result"] = result;
    // Values that do not exist are written as null, not left out, so the lines of all runs have
    // the same keys. The reason of a stuck or crashed run is not among them; play writes it to
    // err.
    line["ending"] = ending.empty() ? platform::Value() : platform::Value(ending);
    line["moves"] = moves;
    line["movesLeft"] = movesLeft;
    line["movesLeftAtGoals"] = movesLeftAtGoals ? platform::Value(*movesLeftAtGoals) : platform::Value();
    line["timeLeft"] = timeLeft ? platform::Value(*timeLeft) : platform::Value();
    line["score"] = score;
    line["stars"] = stars;
    line["frames"] = frames;
    // Rounded to the nearest whole millisecond: 12.6 becomes 13.
    line["ms"] = static_cast<int64_t>(ms + 0.5);
    platform::Value list = platform::Value::array();
    for (const GoalCount& goal : goals)
        list.push_back({{"target", goal.target}, {"amount", goal.amount}, {"left", goal.left}});
    line["goals"] = std::move(list);
    line["taps"] = CellList::text(taps);
    return line.dump();
}

// The difficulty panels' texts, filled in whatever the debug switch says.
std::string LevelBot::rigLine(const LevelRun& run) {
    if (!run.rigSystemView() || !run.rigSystemRateView())
        return "rig";
    // The panels are filled before their texts are read. The two lists are then joined into one
    // line: texts a and b with rate c give "rig a | b | c". If either panel is absent, the line is
    // just "rig".
    run.rigSystemView()->showFigures();
    run.rigSystemRateView()->showFigures();
    std::vector<std::string> parts = run.rigSystemView()->texts();
    const std::vector<std::string> rates = run.rigSystemRateView()->rateTexts();
    parts.insert(parts.end(), rates.begin(), rates.end());
    std::string line = "rig ";
    for (std::size_t i = 0; i < parts.size(); ++i)
        line += (i == 0 ? "" : " | ") + parts[i];
    return line;
}

int LevelBot::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Help is looked for before parsing, so a request for it is answered even when the other
    // arguments are faulty.
    if (BotOptions::asksForHelp(args)) {
        out << BotOptions::help() << "\n";
        return OK;
    }
    auto [options, problem] = BotOptions::parse(args);
    if (!options) {
        err << "dromly-bot: " << problem << "\n" << BotOptions::usage() << "\n";
        return BAD_USAGE;
    }
    const std::string dataFile = options->dataFile.empty() ? BotShell::defaultDataFile() : options->dataFile;
    std::string error;
    std::optional<platform::Value> gameData = BotShell::readGameData(dataFile, error);
    if (!gameData) {
        err << "dromly-bot: " << error << "\n";
        return FAILED;
    }
    // The configuration goes into the loaded data before a command is chosen, so the shells built
    // from that data, and the copy replay makes of it, carry it.
    if (!options->rigFile.empty() && !useRigFile(options->rigFile, *gameData, error)) {
        err << "dromly-bot: " << error << "\n";
        return FAILED;
    }
    if (options->command == BotOptions::Command::Play)
        return play(*options, *gameData, out, err);
    if (options->command == BotOptions::Command::Loop)
        return loop(*options, *gameData, out, err);
    return replay(*options, *gameData, out, err);
}

RunResult LevelBot::playLevel(const platform::Value& gameData, int32_t level, uint64_t seed,
                              Strategy strategy, const std::vector<std::string>& boosters) {
    // The feed is built for this one run, with no past attempts. A caller with many runs should
    // build one Feed and use the other overload, as play does, so that the level rows are read
    // once.
    return playLevel(BotShell::Feed(gameData), level, seed, strategy, {}, boosters);
}

RunResult LevelBot::playLevel(const BotShell::Feed& feed, int32_t level, uint64_t seed, Strategy strategy,
                              const PastAttempts& attempts, const std::vector<std::string>& boosters,
                              bool inGameBoosters) {
    const Clock::time_point start = Clock::now();
    RunResult result;
    result.level = level;
    result.seed = seed;
    // The shell lives inside the try, so an exception takes the game down before the handler runs.
    // The run is then reported as a crash, with the moves and taps recorded so far, and play can
    // go on to the next one.
    try {
        BotShell shell(feed, seed);
        setPastAttempts(level, attempts);
        LevelRun run(shell, level, boosters);
        if (!run.started()) {
            result.result = "crash";
            result.reason = "level " + std::to_string(level) + " is not in the game data";
            return result;
        }
        // The chooser gets the same seed as the game, so one number in the result line stands for
        // both.
        TapChooser chooser(strategy, seed, inGameBoosters);
        int taps = 0;
        std::optional<Tap> last;
        // Settled boards on which there is nothing to tap: a run that finds
        // none for as long as a board may take to settle is stuck too.
        double idleSince = -1;
        while (awaitDecision(run, result)) {
            // Whether a tap made a move is asked once the board has come to its next decision
            // point, so each accepted tap is judged one round late.
            if (last) {
                if (run.lastTapMadeMove()) {
                    ++result.moves;
                    chooser.moveMade();
                } else {
                    chooser.noMoveAt(*last);
                }
                // Cleared so that a round without a new tap does not judge the same tap twice.
                last.reset();
            }
            std::optional<Tap> tap = chooser.choose();
            if (!tap) {
                // -1 means not idle. The time is set on the first round without a tap and kept on
                // the following ones, so the wait is measured from the first; finding a tap sets
                // it back to -1.
                if (idleSince < 0)
                    idleSince = run.milliseconds();
                if (run.milliseconds() - idleSince < LevelRun::STUCK_SECONDS * 1000)
                    continue;
                result.result = "stuck";
                result.reason = "no group or bomb to tap; " + run.boardState();
                break;
            }
            idleSince = -1;
            // This counts the taps tried, refused ones included, so the loop ends even if the
            // board keeps refusing. Exactly MAX_TAPS tries are let through; the next one ends the
            // run.
            if (++taps > MAX_TAPS) {
                result.result = "stuck";
                result.reason = "more than " + std::to_string(MAX_TAPS) + " taps";
                break;
            }
            // A refused tap is neither listed nor judged; the next round chooses afresh. The list
            // thus holds the taps the board accepted, in order.
            if (run.tap(*tap)) {
                last = tap;
                result.taps.push_back(*tap);
            }
        }
        // A tap after which no further decision point came, such as the one that ended the level,
        // was not judged in the loop and is counted here.
        if (last && run.lastTapMadeMove())
            ++result.moves;
        // This must happen before the shell goes out of scope, since the counters are read from
        // its models.
        readCounters(run, result);
    } catch (const std::exception& failure) {
        result.result = "crash";
        result.reason = failure.what();
    }
    result.ms = millisecondsSince(start);
    return result;
}

int LevelBot::play(const BotOptions& options, const platform::Value& gameData, std::ostream& out,
                   std::ostream& err) {
    const Clock::time_point start = Clock::now();
    // Built once before the runs, so the level rows are read a single time however many runs
    // follow.
    const BotShell::Feed feed(gameData);
    int status = OK;
    int64_t frames = 0;
    int runs = 0;
    for (int32_t level = options.firstLevel; level <= options.lastLevel; ++level) {
        if (!hasLevel(gameData, level)) {
            err << "dromly-bot: level " << level << " is not in the game data\n";
            // A missing level fails the command as a whole, but the remaining levels are still
            // played.
            status = FAILED;
            continue;
        }
        LevelSummary summary(level);
        for (int32_t k = 0; k < options.runs; ++k) {
            // Run k uses seed + k: seed 100 with three runs plays 100, 101 and 102. A single run
            // can therefore be repeated by giving its own seed and one run.
            const RunResult result =
                playLevel(feed, level, options.seed + static_cast<uint64_t>(k), options.strategy,
                          options.attempts, options.boosters, options.useInGameBoosters);
            // Flushed after each run, so finished results can be read while later runs are still
            // going.
            out << result.jsonLine() << "\n" << std::flush;
            summary.add(result);
            frames += result.frames;
            ++runs;
            // Losing a level is an ordinary outcome and keeps the status; a stuck or crashed run
            // makes it FAILED, and later good runs do not set it back.
            if (result.result == "stuck" || result.result == "crash") {
                status = FAILED;
                err << "dromly-bot: level " << level << " seed " << result.seed << " " << result.result
                    << ": " << result.reason << "\n";
            }
        }
        if (options.runs > 1)
            err << summary.line() << "\n";
    }
    if (options.runs > 1)
        err << speedLine(runs, frames, millisecondsSince(start)) << "\n";
    return status;
}

int LevelBot::replay(const BotOptions& options, const platform::Value& gameData, std::ostream& out,
                     std::ostream& err) {
    std::string error;
    const std::optional<ReplayRow> row = readRow(options.levelFile, error);
    if (!row) {
        err << "dromly-bot: " << error << "\n";
        return FAILED;
    }
    const Clock::time_point start = Clock::now();
    RunResult result;
    result.level = row->number;
    result.seed = options.seed;
    BotShell shell(withRow(gameData, *row), options.seed);
    setPastAttempts(row->number, options.attempts);
    LevelRun run(shell, row->number, options.boosters);
    if (!run.started()) {
        err << "dromly-bot: the level row in " << options.levelFile << " does not make a level\n";
        return FAILED;
    }
    // The difficulty line is printed when both the board print and a difficulty file were asked
    // for.
    const bool printRig = options.print && !options.rigFile.empty();
    // The boosters chosen for the start land before the board is shown.
    bool atDecision = false;
    if (!options.boosters.empty()) {
        atDecision = awaitDecision(run, result);
        // A level that ended while the boosters landed is not a failure here; if taps follow, the
        // first of them is refused below with that reason.
        if (!atDecision && !run.ended()) {
            err << "dromly-bot: the boosters of the start never landed: " << result.reason << "\n";
            return FAILED;
        }
    }
    if (options.print)
        out << BoardText::print(BoardText::heading());
    if (printRig)
        out << rigLine(run) << "\n";
    for (std::size_t i = 0; i < options.taps.size(); ++i) {
        const Tap& tap = options.taps[i];
        // The flag says that the last wait already stopped at a decision point, and it is used up
        // here so that this tap does not wait again. With two taps and no start boosters, the
        // first tap waits here and the second goes straight on from the wait made after the first.
        // If that wait ended the level, the flag is false and the second tap is refused.
        if (!std::exchange(atDecision, false) && !awaitDecision(run, result)) {
            err << "dromly-bot: " << tapText(i + 1, tap) << " refused: "
                << (run.ended() ? "the level has ended" : "the board never settled, " + result.reason)
                << "\n";
            return FAILED;
        }
        // Checked before tapping, so that a cell outside the board gets a message with the board's
        // size and not the general refusal.
        if (!LevelRun::isOnBoard(tap)) {
            err << "dromly-bot: " << tapText(i + 1, tap) << " is outside the board of "
                << GameFieldView::gameFieldColumns() << " columns and " << GameFieldView::gameFieldRows()
                << " rows\n";
            return FAILED;
        }
        if (!run.tap(tap)) {
            err << "dromly-bot: " << tapText(i + 1, tap) << " refused: the board takes no tap now\n";
            return FAILED;
        }
        result.taps.push_back(tap);
        // The next tap comes at this decision point, as in `play`: a frame
        // more between taps would put a level against the clock behind.
        const bool settled = atDecision = awaitDecision(run, result);
        // The wait for this tap is over, so its move is counted at once, the last tap's included;
        // playLevel does this a round later.
        if (run.lastTapMadeMove())
            ++result.moves;
        // The level's end also stops the wait without a decision, and that is a proper finish, so
        // only an unended level fails here.
        if (!settled && !run.ended()) {
            err << "dromly-bot: after " << tapText(i + 1, tap)
                << " the board never settled: " << result.reason << "\n";
            return FAILED;
        }
        if (options.print)
            out << BoardText::print(
                BoardText::heading(static_cast<int>(i + 1), tap.column, tap.row, tap.booster));
        if (printRig)
            out << rigLine(run) << "\n";
    }
    readCounters(run, result);
    // Still empty when the level has not ended and the wait did not get stuck: the taps ran out in
    // the middle of play.
    if (result.result.empty())
        result.result = "playing";
    result.ms = millisecondsSince(start);
    out << result.jsonLine() << "\n";
    // The status says that the taps could be replayed, not that the level was won; a loss and an
    // unfinished level give OK as well.
    return OK;
}

int LevelBot::loop(const BotOptions& options, const platform::Value& gameData, std::ostream& out,
                   std::ostream& err) {
    // The key is tested before it is indexed, because the data is const and indexing cannot add a
    // missing entry.
    if (!gameData.is_object() || !gameData.contains("END_GAME") || !gameData["END_GAME"].is_object()) {
        err << "dromly-bot: the game data has no END_GAME table: there is no loop to deal\n";
        return FAILED;
    }
    // The shell's seed is fixed at 0; the seed chosen for the loop goes to the model through
    // restoreSet instead.
    BotShell shell(gameData, 0);
    EndGameLoopModel& model = Context::endGameLoopModel();
    // The seed and set are put in place once, before the first position is dealt.
    model.restoreSet(options.loopSeed, options.set);
    for (int32_t position = 1; position <= options.positions; ++position) {
        // The position is set first, then its level generated, and the level number read after
        // that; positions count from 1.
        model.setCurrentLevel(position);
        model.generateLevel();
        out << "position " << position << " level " << model.currentLevelNo() << "\n";
    }
    return OK;
}

}  // namespace dromly::bot
