#pragma once
// Starts a program of the system with an argument list (never through a
// shell, so no argument is ever read as shell syntax) and waits for it.

#include <string>
#include <vector>

namespace zb {

// Runs argv[0] (looked up on PATH) with the arguments that follow, its output
// dropped; returns its exit code, or -1 when it could not be started.
int RunProgram(const std::vector<std::string>& argv);
// Whether `name` is an executable file in one of PATH's folders.
bool ProgramOnPath(const std::string& name);

}  // namespace zb
