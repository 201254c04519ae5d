// rate-inspect: converts a rate file for a grid of any shape, checks it,
// draws its pictures, summarises its time windows and exports the model for
// other programs, reading it through the converter's own library. Each
// command is a file of its own in commands/; this only dispatches.

#include <rate/replaced_file.hpp>
#include <string>
#include <vector>

#include "commands/whole_run.hpp"

int main(int argc, char** argv) {
    // Beyond a file size limit a write fails and is reported; the signal
    // would end the run with its temporary file left behind.
    rate::ignore_file_size_signal();
    return rate::inspect::run_command_line(std::vector<std::string>(argv + 1, argv + argc));
}
