#include <gtest/gtest.h>

#include <QtGlobal>
#include <chrono>

#include "app/guarded_application.h"
#include "watchdog.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int toolkit_argc = 1;
  mf::GuardedApplication toolkit(toolkit_argc, argv);
  // The listener list takes ownership.
  ::testing::UnitTest::GetInstance()->listeners().Append(
      new mf::Watchdog(std::chrono::seconds(15)));
  return RUN_ALL_TESTS();
}
