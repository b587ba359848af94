// The program's main sequence.
#pragma once

namespace mf {

class TApplication;

// The whole program; the command line is not read.
int RunProgram(int argc, char** argv);

// Initialises application, builds the main window, runs the event loop and
// destroys the window; returns the exit status. A failure escaping these
// steps ends the process through the application's last-resort handling.
int RunMainSequence(TApplication& application);

}  // namespace mf
