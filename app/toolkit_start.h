// Starting the toolkit. When it cannot open a display, the program ends with
// one line on standard error and exit status 1 instead of the toolkit's
// abort.
#pragma once

#include <memory>

namespace mf {

class GuardedApplication;

inline constexpr int kNoDisplayExitStatus = 1;

// argc must outlive the returned application.
std::unique_ptr<GuardedApplication> StartToolkit(int& argc, char** argv);

}  // namespace mf
