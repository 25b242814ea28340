#pragma once
// The start procedure of glyphor.

namespace pelor {

// Runs glyphor: finds its folder, loads its messages 1 to 100, opens edit2 on the custom
// library of the folder, and returns the process exit status.
int run_glyphor(int argc, char** argv);

} // namespace pelor
