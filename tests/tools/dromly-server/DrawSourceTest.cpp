/*
 * Checks the server's random source by comparing its state after each call with known values and
 * with `std::minstd_rand0`, then by looking at the spread of its indexes and seeds.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "DrawSource.h"

using dromly::server::DrawSource;

// The server's draws are the game generator's own: from a seed, the states
// it goes through are the minimal standard's, draw for draw.
TEST(DrawSourceTest, ASeededSourceGoesThroughTheGameGeneratorsStates) {
    DrawSource draws(1234561);
    std::vector<std::uint32_t> states;
    // Each call moves the state one step, even `index(1)` and `index(0)`, which leave nothing to
    // choose. The first step is 1234561 * 16807 mod 2147483647 = 1421913904.
    draws.index(5);
    states.push_back(draws.state());
    draws.fraction();
    states.push_back(draws.state());
    draws.index(1);
    states.push_back(draws.state());
    draws.index(0);
    states.push_back(draws.state());
    EXPECT_EQ(states, (std::vector<std::uint32_t>{1421913904, 908960712, 1851505473, 1214439681}));

    std::minstd_rand0 standard(1234561);
    DrawSource again(1234561);
    for (int i = 0; i < 1000; ++i) {
        again.fraction();
        EXPECT_EQ(again.state(), standard()) << "draw " << i;
    }
}

TEST(DrawSourceTest, IndexesStayInsideTheirRangeAndAnUnseededSourceStartsFromTheSystem) {
    DrawSource draws(7);
    std::vector<int> seen(4, 0);
    for (int i = 0; i < 4000; ++i) {
        std::size_t drawn = draws.index(4);
        ASSERT_LT(drawn, 4u);
        ++seen[drawn];
    }
    // 4000 draws over four indexes average 1000 each, so a floor of 800 leaves room for chance;
    // the fixed seed 7 makes the counts repeat in every run.
    for (int count : seen)
        EXPECT_GT(count, 800) << "every index is drawn about as often";
    EXPECT_EQ(draws.index(1), 0u);

    DrawSource first, second;
    EXPECT_NE(first.seed(), second.seed()) << "two servers without a seed draw apart";
    for (const DrawSource& source : {first, second}) {
        EXPECT_GE(source.seed(), DrawSource::LOWEST_SEED);
        EXPECT_LE(source.seed(), DrawSource::HIGHEST_SEED);
    }
}
