/*
 * Builds the small models the export tests check by hand. Each model sets values in a Grid's
 * samples 2 and 3. with_fault then parses a fault description and puts it on the model read from
 * the grid. It derives the fault quantities and window tables before moving everything into one
 * SmallModel. lines_of splits an export's text at LF.
 */
#include "support/small_model.hpp"

#include <limits>
#include <stdexcept>

#include "model/fault_description.hpp"
#include "read/rate_file_model.hpp"

namespace rate::testing {

const char* const small_fault_toml = R"(rows = 2
columns = 3
strike_deg = 90
dip_deg = 30
subfault_length_km = 1.0
subfault_width_km = 2.0
top_depth_km = 1.0
sample_interval_s = 0.5
rigidity = [ { to_depth_km = 2.0, pa = 2.0e10 }, { to_depth_km = 10.0, pa = 3.0e10 } ]
vs_km_s = 3.2

[hypocentre]
w = 1
l = 2
latitude_deg = 10.0
longitude_deg = 20.0
)";

namespace {

// A description that fails to parse throws, which stops the test at once. The fault is set on the
// model before fault_quantities reads that model.
SmallModel with_fault(Grid grid, const char* toml = small_fault_toml) {
    const auto parsed = inspect::parse_fault_description(toml, "small.toml");
    if (!parsed.description) throw std::logic_error(parsed.error->message);
    inspect::KinematicModel model = inspect::rate_file_model(grid, "small.dat");
    model.fault = *parsed.description;
    inspect::FaultQuantities fault = inspect::fault_quantities(model);
    std::vector<WindowTables> tables = inspect::rate_file_tables(grid);
    return {std::move(grid), std::move(tables), std::move(model), std::move(fault)};
}

}  // namespace

SmallModel small_model() {
    Grid grid = Grid::allocate({2, 3}).value();
    const double pairs[2][3][2] = {
        {{2.0, 0.0}, {-0.0, 6.0}, {3.0, 4.0}},
        {{1e-300, 0.0},
         {std::numeric_limits<double>::infinity(), 0.0},
         {std::numeric_limits<double>::quiet_NaN(), 1.0}},
    };
    // Sample 2 gets each subfault's pair, indexed from 1 as the grid is. Every value not set here
    // keeps whatever allocate gave it.
    for (std::int32_t iw = 1; iw <= 2; ++iw) {
        for (std::int32_t il = 1; il <= 3; ++il) {
            grid.slp35(2, il, iw) = pairs[iw - 1][il - 1][0];
            grid.slp125(2, il, iw) = pairs[iw - 1][il - 1][1];
        }
    }
    // The only value set in sample 3.
    grid.slp35(3, 3, 2) = 0.2;
    return with_fault(std::move(grid));
}

SmallModel finite_small_model() {
    Grid grid = Grid::allocate({2, 3}).value();
    const double pairs[2][3][2] = {
        {{2.0, 0.0}, {0.0, 6.0}, {3.0, 4.0}},
        {{0.0, 0.0}, {-2.0, 0.0}, {0.0, 1.0}},
    };
    for (std::int32_t iw = 1; iw <= 2; ++iw) {
        for (std::int32_t il = 1; il <= 3; ++il) {
            grid.slp35(2, il, iw) = pairs[iw - 1][il - 1][0];
            grid.slp125(2, il, iw) = pairs[iw - 1][il - 1][1];
        }
    }
    grid.slp35(3, 2, 2) = 6.0;
    grid.slp35(3, 3, 2) = 0.2;
    return with_fault(std::move(grid));
}

// A single rigidity_pa takes the place of the depth layers, and rows and columns are left out.
SmallModel zero_example_model() {
    return with_fault(Grid::allocate(fixed_shape).value(), R"(strike_deg = 312.0
dip_deg = 16.0
subfault_length_km = 2.0
subfault_width_km = 2.0
top_depth_km = 2.124
sample_interval_s = 1.0
rigidity_pa = 3.0e10
[hypocentre]
w = 14
l = 11
latitude_deg = 38.1
longitude_deg = 142.86
)");
}

// A final LF adds no empty line: a\nb\n gives {a, b}, while a\n\nb keeps the empty middle line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace rate::testing
