/*
 * Answers questions about the running process from /proc, the C runtime and the environment; argv
 * and the standard streams are used as they come.
 */
#include "base/platform/process.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace mf::platform {

std::string ExecutablePath() {
  char path[4096];
  ssize_t size = ::readlink("/proc/self/exe", path, sizeof path - 1);
  // readlink adds no terminating NUL, so the returned size sets the length; a failure (-1) gives
  // an empty string.
  return size > 0 ? std::string(path, static_cast<std::size_t>(size)) : std::string();
}

void ExitNow(int status) {
  // _Exit need not flush the C streams, so buffered output could be lost without these calls.
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(status);
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

void UseBinaryStandardStreams() {}

namespace {

bool Unset(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to an empty value counts as unset.
  return value == nullptr || *value == '\0';
}

}  // namespace

bool NoDisplayNamed() {
  return Unset("QT_QPA_PLATFORM") && Unset("DISPLAY") && Unset("WAYLAND_DISPLAY");
}

}  // namespace mf::platform
