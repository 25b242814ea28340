#pragma once
// The start procedure of trazel.

namespace pelor {

// Runs trazel: loads the messages, shows the splash, opens the main window on a course of
// the program home, and returns the process exit status.
int run_trazel(int argc, char** argv);

} // namespace pelor
