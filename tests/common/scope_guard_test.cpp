// The scope guard: its work runs once, however the block is left.
#include "velk/scope_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// One counter serves both blocks, so the later check for 2 holds only if the normal exit ran the
// work exactly once.
TEST(ScopeGuard, RunsOnceWhenTheBlockEndsOrThrows) {
  int runs = 0;
  { const auto guard = velk::OnScopeExit([&] { ++runs; }); }
  EXPECT_EQ(runs, 1);
  // The throw leaves the block before its end, so the guard's work has to run during unwinding for
  // the count to reach 2.
  EXPECT_THROW(
      {
        const auto guard = velk::OnScopeExit([&] { ++runs; });
        throw std::runtime_error("falha");
      },
      std::runtime_error);
  EXPECT_EQ(runs, 2);
}

TEST(ScopeGuard, TemporarilyGivesBackThePreviousValueNotAFixedOne) {
  // Both starting values are tried, so a guard that restored a fixed true or false would fail one
  // of the passes.
  for (bool before : {true, false}) {
    bool flag = before;
    try {
      const auto suspended = velk::Temporarily(flag, false);
      EXPECT_FALSE(flag);
      throw std::runtime_error("falha");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(flag, before);
  }
  std::string text = "antes";
  {
    // The string is assigned from a literal, a value of another type that converts to it.
    const auto changed = velk::Temporarily(text, "durante");
    EXPECT_EQ(text, "durante");
  }
  EXPECT_EQ(text, "antes");
}

}  // namespace
