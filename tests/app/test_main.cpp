#include <gtest/gtest.h>

#include <QtGlobal>
#include <chrono>
#ifdef _WIN32
#include <string>

#include "base/platform/process.h"
#endif

#include "app/guarded_application.h"
#include "watchdog.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef _WIN32
  // There the offscreen platform finds no system fonts: the build puts
  // some in lib/fonts beside the program.
  if (!qEnvironmentVariableIsSet("QT_QPA_FONTDIR")) {
    std::string folder = mf::platform::ExecutablePath();
    folder.erase(folder.find_last_of("\\/") + 1);
    qputenv("QT_QPA_FONTDIR", QByteArray::fromStdString(folder + "lib/fonts"));
  }
#endif
  int toolkit_argc = 1;
  mf::GuardedApplication toolkit(toolkit_argc, argv);
  // The listener list takes ownership.
  ::testing::UnitTest::GetInstance()->listeners().Append(
      new mf::Watchdog(std::chrono::seconds(15)));
  return RUN_ALL_TESTS();
}
