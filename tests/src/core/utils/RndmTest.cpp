/*
 * Pins down a seeded random generator whose sequence must be identical on each device. Its integer
 * states are compared with known values and with the standard library's generator, and its reals
 * with the exact formula that turns a state into a number. The range, choice and shuffle helpers
 * are checked by running a second generator from the same seed in step with the first. That works
 * because each helper uses a fixed number of draws, which has a test of its own.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/utils/Rndm.h"

namespace dromly {
namespace {

using platform::Value;

TEST(Rndm, SeedOneGivesTheKnownStatesAndReals) {
    Rndm rndm(1);
    // Each state is the one before times 16807, modulo 2147483647. The real is the state divided
    // by the modulus plus 2.33e-10, so the first is 16807 / 2147483647 + 2.33e-10, about
    // 7.8266e-06.
    const std::vector<uint32_t> states = {16807, 282475249, 1622650073, 984943658, 1144108930};
    const std::vector<double> reals = {7.826602259425612e-06, 0.13153778837616625, 0.7556053224280331};
    for (size_t i = 0; i < states.size(); ++i) {
        double drawn = rndm.random();
        EXPECT_EQ(rndm.currentSeed(), states[i]) << "draw " << i;
        // The reals must be bit for bit those of every other device.
        if (i < reals.size()) {
            EXPECT_EQ(drawn, reals[i]) << "draw " << i;
        }
    }
}

TEST(Rndm, SeedFromTheWeightedChoiceExample) {
    Rndm rndm(1234567);
    EXPECT_EQ(rndm.random(), 0.6621772177342982);
    EXPECT_EQ(rndm.random(), 0.21249454455117614);
}

// The standard library's minimal standard generator is an independent oracle for
// the integer states from any seed in 1..2^31-2.
TEST(Rndm, StatesMatchTheMinimalStandardForThousandsOfDraws) {
    for (uint32_t seed : {1u, 2u, 42u, 1234567u, 2147483646u, 987654321u}) {
        Rndm rndm(seed);
        std::minstd_rand0 oracle(seed);
        for (int i = 0; i < 10000; ++i) {
            double drawn = rndm.random();
            uint32_t expected = static_cast<uint32_t>(oracle());
            ASSERT_EQ(rndm.currentSeed(), expected) << "seed " << seed << " draw " << i;
            // Exact equality holds only if the generator does the same floating-point operations
            // in the same order, so rearranging its formula can break this.
            ASSERT_EQ(drawn, static_cast<double>(expected) / 2147483647.0 + 2.33e-10);
        }
    }
}

TEST(Rndm, TheTenThousandthStateFromSeedOne) {
    // Without an argument the generator starts from seed 1.
    Rndm rndm;
    for (int i = 0; i < 10000; ++i)
        rndm.random();
    EXPECT_EQ(rndm.currentSeed(), 1043618065u);
}

TEST(Rndm, DrawsStayStrictlyBetweenZeroAndOne) {
    // The states next to the ends of the range.
    Rndm low(1);
    EXPECT_EQ(low.random(), 16807.0 / 2147483647.0 + 2.33e-10);
    Rndm high(2147483646);  // gives the state 2147483647 - 16807
    // The offset cannot push a draw up to 1: even the largest state, 2147483646, lies about
    // 4.66e-10 below 1 after the division, twice the 2.33e-10 that is added.
    EXPECT_LT(high.random(), 1.0);
    EXPECT_GT(Rndm(0).random(), 0.0);
}

class ZeroStateSeed : public testing::TestWithParam<double> {};

// 0 and the multiples of the modulus that fit 32 bits fall into the state 0 and
// stay there.
TEST_P(ZeroStateSeed, StaysAtZero) {
    Rndm rndm(GetParam());
    // The seed is reported as it was given, even for a multiple of the modulus; the state becomes
    // 0 with the first draw.
    EXPECT_EQ(rndm.seed(), static_cast<uint32_t>(GetParam()));
    EXPECT_EQ(rndm.random(), 2.33e-10);
    EXPECT_EQ(rndm.currentSeed(), 0u);
    EXPECT_EQ(rndm.random(), 2.33e-10);
    EXPECT_EQ(rndm.integer(5, 9), 5);
    // The draw is 2.33e-10 each time, which is below 3e-10 but not below 2e-10.
    EXPECT_TRUE(rndm.boolean(3e-10));
    EXPECT_FALSE(rndm.boolean(2e-10));
    EXPECT_EQ(rndm.item(std::vector<std::string>{"a", "b", "c"}), "a");
    std::vector<std::string> list = {"A", "B", "C", "D"};
    rndm.shuffle(list);
    // Each position in turn is exchanged with position 0: ABCD stays, then becomes BACD, CABD and
    // DABC.
    EXPECT_EQ(list, (std::vector<std::string>{"D", "A", "B", "C"}));
    EXPECT_EQ(rndm.currentSeed(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Rndm, ZeroStateSeed, testing::Values(0.0, 2147483647.0, 4294967294.0));

TEST(Rndm, SeedIsCutAndWrappedInto32Bits) {
    // The fraction is cut, not rounded, and the rest is taken modulo 2^32, so -1 becomes
    // 4294967295.
    EXPECT_EQ(Rndm(7.9).seed(), 7u);
    EXPECT_EQ(Rndm(4294967296.0 + 3).seed(), 3u);
    EXPECT_EQ(Rndm(-1).seed(), 4294967295u);
    EXPECT_EQ(Rndm(-1).currentSeed(), 4294967295u);
}

TEST(Rndm, ResetAndRewritingTheSeedRepeatTheSequence) {
    Rndm rndm(99);
    std::vector<double> first;
    for (int i = 0; i < 5; ++i)
        first.push_back(rndm.random());
    rndm.reset();
    EXPECT_EQ(rndm.currentSeed(), 99u);
    for (double expected : first)
        EXPECT_EQ(rndm.random(), expected);
    // One more draw moves the state off the sequence, so setting the same seed again has to rewind
    // it and not be skipped as unchanged.
    rndm.random();
    rndm.setSeed(99);
    for (double expected : first)
        EXPECT_EQ(rndm.random(), expected);
}

TEST(Rndm, EveryDrawTakesExactlyOneStep) {
    Rndm reference(555);
    Rndm rndm(555);
    // Advances the reference by the expected number of draws and compares states. Both generators
    // run on through the whole test, so one wrong count also fails the checks after it.
    auto expectSteps = [&](int steps, const char* what) {
        for (int i = 0; i < steps; ++i)
            reference.random();
        EXPECT_EQ(rndm.currentSeed(), reference.currentSeed()) << what;
    };
    rndm.random();
    expectSteps(1, "random");
    rndm.float_(2, 3);
    expectSteps(1, "float");
    rndm.boolean();
    expectSteps(1, "boolean");
    rndm.sign();
    expectSteps(1, "sign");
    rndm.bit();
    expectSteps(1, "bit");
    rndm.integer(10);
    expectSteps(1, "integer");
    // An empty list still uses up a draw, which keeps the sequence independent of the list's
    // length.
    rndm.item(std::vector<int>{});
    expectSteps(1, "item of an empty list");
    rndm.item(Value::array({1, 2, 3}));
    expectSteps(1, "item");
    std::vector<int> five = {1, 2, 3, 4, 5};
    rndm.shuffle(five);
    // One draw for each element, the last included.
    expectSteps(5, "shuffle");
    (void)rndm.seed();
    (void)rndm.currentSeed();
    expectSteps(0, "reading");
}

TEST(Rndm, RangesFollowTheDraw) {
    Rndm a(31337);
    Rndm b(31337);
    for (int i = 0; i < 200; ++i) {
        double r = b.random();
        double f = a.float_(5);
        EXPECT_EQ(f, r * 5);
        EXPECT_GE(f, 0);
        EXPECT_LT(f, 5);
    }
    for (int i = 0; i < 200; ++i) {
        double r = b.random();
        EXPECT_EQ(a.float_(-2, 4), r * 6 - 2);
    }
    for (int i = 0; i < 300; ++i) {
        int n = a.integer(3);
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 2);
        // Keeps b level with a, since the next loop compares the two again.
        b.random();
    }
    for (int i = 0; i < 300; ++i) {
        double r = b.random();
        // The upper bound is excluded, so the results run from -3 to 2. Rounding is downwards, not
        // towards zero: -0.5 gives -1.
        EXPECT_EQ(a.integer(-3, 3), static_cast<int>(std::floor(r * 6 - 3)));
        r = b.random();
        EXPECT_EQ(a.sign(0.3), r < 0.3 ? 1 : -1);
        r = b.random();
        EXPECT_EQ(a.bit(0.7), r < 0.7 ? 1 : 0);
    }
}

TEST(Rndm, ShuffleExchangesWithPositionsDrawnFromTheWholeList) {
    Rndm rndm(2024);
    Rndm mirror(2024);
    std::vector<int> list = {0, 1, 2, 3, 4, 5, 6, 7};
    std::vector<int> expected = list;
    for (size_t i = 0; i < expected.size(); ++i) {
        // The partner comes from all 8 positions, not just those still to be visited. Narrowing
        // the range would change the order produced from a given seed.
        size_t j = static_cast<size_t>(8 * mirror.random());
        std::swap(expected[i], expected[j]);
    }
    EXPECT_EQ(&rndm.shuffle(list), &list);
    EXPECT_EQ(list, expected);

    Rndm values(2024);
    Value dynamic = Value::array({0, 1, 2, 3, 4, 5, 6, 7});
    values.shuffle(dynamic);
    // A dynamic list must end in the same order as a typed one shuffled from the same seed.
    EXPECT_EQ(dynamic, Value(expected));
}

TEST(Rndm, SharedInstanceKeepsOneState) {
    Rndm& shared = Rndm::instance();
    EXPECT_EQ(&shared, &Rndm::instance());
    // The instance outlives each test, so its state is set before anything is read from it.
    shared.setSeed(1);
    EXPECT_EQ(Rndm::instance().random(), 7.826602259425612e-06);
    EXPECT_EQ(shared.random(), 0.13153778837616625);
}

}  // namespace
}  // namespace dromly
