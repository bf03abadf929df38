#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "BotOptions.h"
#include "single/board/objects/AbstractGameObject.h"

namespace dromly::bot {

// What a player could tap on a settled board, as the board's own hint
// search finds it: every group of two or more a tap would take (its first
// cell in reading order, top row first, then left), and every bomb.
struct Candidate {
    Tap cell;
    std::size_t size = 0;
    bool bomb = false;
    // The group serves a goal that is still open (a bomb: its blast frees
    // the way of a baby penguin the goals still want).
    bool servesGoal = false;
    // A goal object only the hammer removes: `cell` arms it first.
    bool hammer = false;
};

// Chooses the runner's tap by its strategy:
// - largest: the biggest group, ties to the top row, then the left;
// - goals: the groups that serve an open goal first (by an obstacle among or
//   beside their cubes whose hit counts for it, or under a wanted baby
//   penguin, which they bring down), then a bomb whose blast frees such a
//   penguin's way, then the biggest;
// - random: any candidate, uniformly, drawn from a generator of the
//   chooser's own seeded with the run's seed: a draw of the board's would
//   change its refills, and the taps would not replay in the game.
// Groups come before bombs for the first two. Cells whose tap made no move
// since the last move are passed over, so a refused kind of tap is not
// repeated for ever. With the in-game boosters on, a goal object that only
// the hammer removes is hammered first, whatever the strategy, while the
// stock holds a hammer.
class TapChooser {
public:
    static inline const std::string HAMMER = "booster1";

    explicit TapChooser(Strategy strategy, uint64_t seed = 0, bool inGameBoosters = false)
        : _strategy(strategy), _draws(seed), _inGameBoosters(inGameBoosters) {}

    static std::vector<Candidate> candidates();
    std::optional<Tap> choose(const std::vector<Candidate>& candidates);
    std::optional<Tap> choose() { return choose(candidates()); }

    void noMoveAt(const Tap& tap) { _noMove.insert({tap.column, tap.row}); }
    void moveMade() { _noMove.clear(); }

private:
    bool passedOver(const Candidate& candidate) const;

    std::optional<Tap> hammerTap(const std::vector<Candidate>& candidates) const;

    Strategy _strategy;
    std::mt19937_64 _draws;
    bool _inGameBoosters;
    std::set<std::pair<int32_t, int32_t>> _noMove;
};

}  // namespace dromly::bot
