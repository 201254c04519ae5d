/*
 * Turns a loaded grid into the picture inputs. For each window it takes the slip and rake map, the
 * halved slp35 and slp125 components, the slip sum and the moment for that sample. It then adds
 * the components over all windows for the final slip and rake, and passes them to the rupture
 * onset field. example_figures reads a rate file into a fixed-shape grid first, and throws if that
 * fails.
 */
#include "figure_fixture.hpp"

#include <cmath>
#include <numbers>
#include <rate/rate_file_load.hpp>
#include <rate/slip_rake.hpp>
#include <stdexcept>

#include "rupture_onset.hpp"

namespace rate::testing {

ExampleFigures figures_of(const Grid& grid) {
    const GridShape shape = grid.shape();
    ExampleFigures f;
    auto tables = WindowTables::allocate(shape);
    if (!tables) throw std::runtime_error("out of memory");
    std::vector<inspect::SubfaultValues> u35;
    std::vector<inspect::SubfaultValues> u125;
    const double area_m2 =
        example_geometry.subfault_length_km * example_geometry.subfault_width_km * 1e6;
    for (std::int32_t n = 1; n <= window_count; ++n) {
        // Window n is read at grid index n + 1 here and in the component reads below, so the two
        // stay in step.
        compute_slip_rake(grid, n + 1, compute_pi(), *tables);
        f.windows.push_back(inspect::slip_rake_map(*tables));
        inspect::SubfaultValues a = inspect::SubfaultValues::zeros(shape);
        inspect::SubfaultValues b = inspect::SubfaultValues::zeros(shape);
        double sum = 0.0;
        std::size_t i = 0;
        for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
            for (std::int32_t il = 1; il <= shape.nl; ++il, ++i) {
                a.values[i] = grid.slp35(n + 1, il, iw) / 2;
                b.values[i] = grid.slp125(n + 1, il, iw) / 2;
                sum += f.windows.back().slip.values[i];
            }
        }
        u35.push_back(std::move(a));
        u125.push_back(std::move(b));
        f.slip_sum_m.push_back(sum);
        // Moment is rigidity times subfault area (2 km by 2 km gives 4e6 m2) times summed slip: 1
        // m in total gives 3e10 * 4e6 = 1.2e17 N m.
        const double moment = example_rigidity_pa * area_m2 * sum;
        f.moment.time_s.push_back(n * example_sample_interval_s);
        f.moment.rate_nm_s.push_back(moment / example_sample_interval_s);
        f.moment.m0_nm += moment;
    }
    // For M0 = 1.2e17, log10 is 17.08, so Mw is (17.08 - 9.1) * 2/3, about 5.32. Zero total moment
    // gives -inf.
    f.moment.mw = 2.0 / 3.0 * (std::log10(f.moment.m0_nm) - 9.1);
    f.final_slip = {inspect::SubfaultValues::zeros(shape), inspect::SubfaultValues::zeros(shape)};
    for (std::size_t i = 0; i < f.final_slip.slip.values.size(); ++i) {
        double s35 = 0.0;
        double s125 = 0.0;
        for (std::size_t n = 0; n < u35.size(); ++n) {
            s35 += u35[n].values[i];
            s125 += u125[n].values[i];
        }
        f.final_slip.slip.values[i] = std::hypot(s35, s125);
        // The angle of the summed components is turned by 35 and wrapped into (-180, 180]. For
        // example, s35 = -1 and s125 = 0 give 215, which becomes -145.
        double rake = 35.0 + std::atan2(s125, s35) * 180.0 / std::numbers::pi;
        if (rake > 180.0) rake -= 360.0;
        if (rake <= -180.0) rake += 360.0;
        f.final_slip.rake.values[i] = rake;
    }
    f.onset_s = inspect::rupture_onset_field(u35, u125, example_sample_interval_s);
    return f;
}

ExampleFigures example_figures(const std::string& path) {
    auto grid = Grid::allocate(fixed_shape);
    if (!grid || !load_rate_file(path.c_str(), *grid).ok())
        throw std::runtime_error("cannot read " + path);
    return figures_of(*grid);
}

}  // namespace rate::testing
