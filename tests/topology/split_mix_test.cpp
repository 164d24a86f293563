// SplitMix64 against the published sequence of seed 1234567, and the
// hash form against the generator's first number.

#include <gtest/gtest.h>

#include <cstdint>

#include "topology/split_mix.h"

namespace {

TEST(SplitMix64, GivesThePublishedSequence)
{
    SplitMix64 random(1234567);
    for (const std::uint64_t expected : {6457827717110365317ull, 3203168211198807973ull, 9817491932198370423ull,
                                         4593380528125082431ull, 16408922859458223821ull})
        EXPECT_EQ(random.next(), expected);
}

TEST(SplitMix64, TheHashOfAStateIsTheGeneratorsFirstNumberFromIt)
{
    for (const std::uint64_t state : {0ull, 1ull, 1234567ull, 0x9e3779b97f4a7c15ull, ~0ull}) {
        SplitMix64 random(state);
        EXPECT_EQ(splitMix64(state), random.next()) << state;
    }
    EXPECT_EQ(splitMix64(0), 0xe220a8397b1dcdafull);
}

}  // namespace
