// The test driver's watchdog stops a test that works without end, and only
// such a test: time spent waiting (a machine busy with other work, a sleep)
// does not count against it. A child process (this program started again)
// runs the test, so that the stop ends the child alone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/driver.h"
#include "support/child_process.h"
#include "support/driver_fixture.h"

namespace {

using testsupport::DriverTest;

// A limit of 1 CPU second; then `SORVAN_TEST_WAIT_MS` of waiting, then
// `SORVAN_TEST_WORK_MS` of work.
TEST_F(DriverTest, DISABLED_ChildWaitsThenWorks) {
  plat::driver::ArmWatchdogFor(1);
  const int waitMs = std::atoi(testsupport::Variable("SORVAN_TEST_WAIT_MS").c_str());
  const int workMs = std::atoi(testsupport::Variable("SORVAN_TEST_WORK_MS").c_str());
  std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
  // Busy work, measured in CPU time so that a loaded machine lengthens it on
  // the wall only.
  const std::clock_t start = std::clock();
  volatile double sink = 0;
  while ((std::clock() - start) * 1000.0 / CLOCKS_PER_SEC < workMs) sink = sink + 1;
  SUCCEED();
}

// A test that armed the watchdog and ended, then a test of two CPU seconds
// that uses no driver, both in one child: the limit of the first ends with it.
TEST(Watchdog, DISABLED_ChildArmsItForOneSecondAndEnds) { plat::driver::ArmWatchdogFor(1); }

TEST(Watchdog, DISABLED_ChildWorksTwoSecondsAfterwards) {
  const std::clock_t start = std::clock();
  volatile double sink = 0;
  while ((std::clock() - start) * 1000.0 / CLOCKS_PER_SEC < 2000) sink = sink + 1;
  SUCCEED();
}

TEST(Watchdog, ItsLimitEndsWithTheTestThatArmedIt) {
  const std::string output =
      (std::filesystem::temp_directory_path() / ("sorvan-watchdog-end-" + std::to_string(::getpid()) + ".txt"))
          .string();
  const testsupport::ChildResult r = testsupport::RunTestInChild(
      "Watchdog.DISABLED_ChildArmsItForOneSecondAndEnds:Watchdog.DISABLED_ChildWorksTwoSecondsAfterwards", {},
      output);
  ASSERT_TRUE(r.started);
  EXPECT_TRUE(r.exited && r.exitCode == 0) << r.output;
  EXPECT_NE(r.output.find("[  PASSED  ] 2 tests"), std::string::npos) << r.output;
  std::remove(output.c_str());
}

TEST(Watchdog, StopsWorkWithoutEndButNotWaiting) {
  struct Case {
    const char* what;
    int waitMs, workMs;
    bool stopped;
  };
  const Case cases[] = {
      {"three seconds of waiting, a little work", 3000, 200, false},
      {"work past the limit", 0, 5000, true},
  };
  const std::string output =
      (std::filesystem::temp_directory_path() / ("sorvan-watchdog-" + std::to_string(::getpid()) + ".txt"))
          .string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testsupport::ChildResult r =
        testsupport::RunTestInChild("DriverTest.DISABLED_ChildWaitsThenWorks",
                                    {{"SORVAN_TEST_WAIT_MS", std::to_string(c.waitMs)},
                                     {"SORVAN_TEST_WORK_MS", std::to_string(c.workMs)}},
                                    output);
    ASSERT_TRUE(r.started);
    if (c.stopped) {
      EXPECT_TRUE(r.exited && r.exitCode == 3) << r.output;
      EXPECT_NE(r.output.find("test driver watchdog"), std::string::npos) << r.output;
    } else {
      EXPECT_TRUE(testsupport::ChildTestPassed(r)) << r.output;
    }
  }
  std::remove(output.c_str());
}

}  // namespace
