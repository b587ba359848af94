// The running process.
#pragma once

#include <string>
#include <vector>

namespace mf::platform {

// Full path of the running executable.
std::string ExecutablePath();
// Ends the process at once with the given exit status; no destructors run.
[[noreturn]] void ExitNow(int status);
// The program's arguments in UTF-8, the program's name first. On Windows
// they come from the UTF-16 command line, not from argv.
std::vector<std::string> CommandLineArguments(int argc, char** argv);
// Standard output and error write their bytes unchanged (no CR added).
void UseBinaryStandardStreams();
// True when nothing in the environment names a display for a window:
// neither QT_QPA_PLATFORM, DISPLAY nor WAYLAND_DISPLAY is set. Never on
// Windows, which always has a desktop.
bool NoDisplayNamed();

}  // namespace mf::platform
