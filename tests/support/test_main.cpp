// Entry of every test program: a real QApplication on the offscreen platform,
// so that windows, pages and drawing run exactly as in the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/driver.h"

namespace {

// The driver's watchdog limits the test that armed it: it is disarmed when
// that test ends, so that a whole test program run in one process does not
// charge the CPU time of later tests to an earlier one.
class WatchdogPerTest : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { plat::driver::DisarmWatchdog(); }
};

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new WatchdogPerTest);
  return RUN_ALL_TESTS();
}
