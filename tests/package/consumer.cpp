// Reads a rate file with the installed library and prints the slip and rake
// of window 7 at W12 L15 as the tables write them, then checks that the
// window's block carries the same fields.

#include <cstdio>
#include <optional>
#include <rate/rate_file_load.hpp>
#include <rate/slip_rake.hpp>
#include <rate/table_writer.hpp>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::optional<rate::Grid> grid = rate::Grid::allocate(rate::fixed_shape);
    std::optional<rate::WindowTables> tables = rate::WindowTables::allocate(rate::fixed_shape);
    if (!grid || !tables) return 3;
    if (!rate::load_rate_file(argv[1], *grid).ok()) return 1;
    rate::compute_slip_rake(*grid, 8, rate::compute_pi(), *tables);
    rate::StringSink block;
    if (!rate::write_window(7, *tables, block)) return 4;
    char slip[16];
    char rake[16];
    std::snprintf(slip, sizeof slip, "%10.5f", tables->slip(15, 12));
    std::snprintf(rake, sizeof rake, "%10.5f", tables->rake(15, 12));
    if (block.text().find(slip) == std::string::npos) return 5;
    if (block.text().find(rake) == std::string::npos) return 5;
    std::printf("%s,%s\n", slip, rake);
    return 0;
}
