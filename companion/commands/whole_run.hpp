#pragma once
// rate-inspect from its arguments to its exit status: what main() does,
// callable in-process (the command-line fuzz target runs it so).

#include <string>
#include <vector>

namespace rate::inspect {

// `args` without the program's name: parses them, runs the command or says
// why not, and gives the exit status, 0, exit_bad_input or exit_bad_usage.
int run_command_line(const std::vector<std::string>& args);

}  // namespace rate::inspect
