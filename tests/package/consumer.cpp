// Reads a rate file with the installed library and prints the slip and rake
// of window 7 at W12 L15 as the tables write them.

#include <cstdio>

#include "input_unit.hpp"
#include "rate_file_reader.hpp"
#include "slip_rake.hpp"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    rate::Grid grid(rate::fixed_shape);
    rate::InputUnit input;
    if (input.open(argv[1]) != 0 || !rate::read_rate_file(input, grid).ok()) return 1;
    const double s35 = grid.slp35(8, 15, 12);
    const double s125 = grid.slp125(8, 15, 12);
    std::printf("%10.5f,%10.5f\n", rate::slip_of(s35, s125),
                rate::rake_of(s35, s125, rate::compute_pi()));
    return 0;
}
