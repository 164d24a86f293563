// The result records as the process starts: read in a fresh child process,
// not after a test has reset them, so that a record that starts filled (or
// a window input handed over before anything ran) shows.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "child_process.h"

using namespace std::chrono_literals;

TEST(RecordsAtProcessStart, HoldNoSlotNoGroupAndTheBundledMap)
{
    const apptest::RunResult started = apptest::runProgram({NODVAREL_RECORDS_AT_START}, 20s);

    ASSERT_EQ(started.exitCode, 0);
    EXPECT_EQ(started.output,
              "mstFrom 0 slots, mstTo 0 slots\n"
              "result set 1: no group, 0 and 0 slots\n"
              "result set 2: no group, 0 and 0 slots\n"
              "result set 3: no group, 0 and 0 slots\n"
              "map: bundled, 0 nodes\n"
              "window input: none\n"
              "client area 0 x 0\n");
}
