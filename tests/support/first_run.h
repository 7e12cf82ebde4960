#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace qor::test {

/// Whether the running test has run before in this process, as it does with --gtest_repeat.
///
/// A few switches of the library hold for the rest of the process, and no call undoes them: the
/// switch to a current context per thread, and glXDisableXineramaQOR, which only a process's first
/// GLX calls may make. A test of such a switch can only skip its later runs, and says why:
///
///     if (ranBeforeInThisProcess()) GTEST_SKIP() << kThreadsForGood;
inline bool ranBeforeInThisProcess() {
    static std::set<std::string> ran;
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    return !ran.insert(std::string(test.test_suite_name()) + '.' + test.name()).second;
}

inline constexpr char kThreadsForGood[] =
    "an earlier run gave the process a current context per thread, for good";

}  // namespace qor::test
