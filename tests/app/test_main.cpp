#include <gtest/gtest.h>

#include <QtGlobal>

#include "app/guarded_application.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int toolkit_argc = 1;
  mf::GuardedApplication toolkit(toolkit_argc, argv);
  return RUN_ALL_TESTS();
}
