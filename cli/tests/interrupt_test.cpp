// Ctrl+C during a long command: the first is recorded for the command to stop and say so,
// a second ends the program as without the guard, and the guard leaves the handlers it found.

#include "interrupt.h"

#include <gtest/gtest.h>

#include <csignal>

namespace tarvelo::cli {
namespace {

extern "C" void IgnoreForTest(int) {}

TEST(InterruptGuard, TheFirstInterruptIsRecordedAndTheProgramGoesOn) {
  const InterruptGuard guard;
  EXPECT_FALSE(InterruptGuard::requested());
  std::raise(SIGINT);
  EXPECT_TRUE(InterruptGuard::requested());
}

TEST(InterruptGuard, AGuardLeavesTheHandlersItFound) {
  const auto before = std::signal(SIGINT, IgnoreForTest);
  { const InterruptGuard guard; }
  EXPECT_EQ(std::signal(SIGINT, before), &IgnoreForTest);
}

#ifndef _WIN32
TEST(InterruptGuardDeathTest, ASecondInterruptEndsTheProgramAtOnce) {
  EXPECT_EXIT(
      {
        const InterruptGuard guard;
        std::raise(SIGINT);
        std::raise(SIGINT);
      },
      ::testing::KilledBySignal(SIGINT), "");
}
#endif

}  // namespace
}  // namespace tarvelo::cli
