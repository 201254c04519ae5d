/*
 * Makes the inputs of the pictures in two ways. figures_of runs a loaded rate grid through the
 * inspection steps: slip directions, each window's field, final slip, onset and moment rate.
 * tiny_model fills a 4-by-6 model by hand, and with_fault adds geometry, onset and a moment
 * series. Only the tiny model's inputs get screen_print's size.
 */
#include "support/figure_fixture.hpp"

#include <cmath>
#include <limits>
#include <rate/rate_file_load.hpp>
#include <stdexcept>

#include "figures/picture_inputs.hpp"
#include "read/rate_file_model.hpp"

namespace rate::testing {

// Changes only the dpi of a default style.
inspect::PrintSize screen_print() {
    inspect::PictureStyle style;
    style.dpi = 96;
    return inspect::print_size(style);
}

// moment_rate_input runs twice: once with the example's fault for the moment series, and once with
// an empty PictureFault for the slip sums alone.
ExampleFigures figures_of(const Grid& grid) {
    const inspect::KinematicModel model = inspect::rate_file_model(grid, "");
    ExampleFigures f;
    const inspect::SlipDirections directions(model, nullptr);
    for (std::int32_t n = 1; n <= model.windows(); ++n)
        f.windows.push_back(inspect::window_field(model, directions, n));
    f.final_slip = directions.final_field();
    f.onset_s = inspect::rupture_onset_field(model, example_sample_interval_s);
    inspect::PictureFault fault;
    fault.sample_interval_s = example_sample_interval_s;
    // One rigidity for all grid.shape().nw rows, over the example's subfault area.
    fault.moment =
        inspect::uniform_moment_terms(example_rigidity_pa,
                                      inspect::subfault_area_m2(example_geometry.subfault_length_km,
                                                                example_geometry.subfault_width_km),
                                      grid.shape().nw);
    f.moment = inspect::moment_rate_input(model, fault).moment.value();
    f.slip_sum_m = inspect::moment_rate_input(model, {}).slip_sum_m;
    return f;
}

ExampleFigures example_figures(const std::string& path) {
    auto grid = Grid::allocate(fixed_shape);
    // A grid that cannot be allocated and a file that fails to load both end in the same
    // exception, which names the path.
    if (!grid || !load_rate_file(path.c_str(), *grid).ok())
        throw std::runtime_error("cannot read " + path);
    return figures_of(*grid);
}

namespace {

// Zero slip everywhere, with every rake set to `rake`.
inspect::SlipRakeField uniform_rake_map(GridShape shape, double rake) {
    inspect::SlipRakeField map{inspect::SubfaultField::zeros(shape),
                               inspect::SubfaultField::zeros(shape)};
    for (double& r : map.rake.values)
        r = rake;
    return map;
}

// Row first, as the tests' messages name subfaults (W2 L5).
double& value(inspect::SubfaultField& v, std::int32_t iw, std::int32_t il) {
    // The argument order is swapped here so that callers write the row first.
    return v.at(il, iw);
}

}  // namespace

TinyModel tiny_model(bool with_fault) {
    TinyModel m;
    // Three separate copies of the rake-90, zero-slip map.
    std::vector<inspect::SlipRakeField> windows(3, uniform_rake_map(tiny_shape, 90.0));
    value(windows[0].slip, 2, 5) = 2.0;
    value(windows[0].slip, 3, 2) = 0.5;
    value(windows[1].slip, 1, 1) = 1.0;
    inspect::SlipRakeField final_slip = uniform_rake_map(tiny_shape, 90.0);
    value(final_slip.slip, 2, 5) = 3.0;
    value(final_slip.slip, 3, 2) = 1.5;
    value(final_slip.slip, 4, 1) = std::numeric_limits<double>::quiet_NaN();

    // The chained assignment gives all three inputs the same print size.
    m.snapshots.print = m.final_slip.print = m.moment_rate.print = screen_print();
    m.snapshots.title = "tiny";
    m.snapshots.windows = windows;
    m.snapshots.final_slip = final_slip;
    m.snapshots.selection = {1, 3, 1};
    m.snapshots.window_max_m = 1.0;
    m.final_slip.title = "tiny";
    m.final_slip.final_slip = final_slip;
    m.moment_rate.title = "tiny";
    m.moment_rate.slip_sum_m = {1.0, 3.6, 2.0, 0.5, 0.0};
    if (with_fault) {
        const inspect::FaultGeometry geometry{tiny_shape, 30.0, 45.0, 2.0, 2.0, 1.0};
        m.snapshots.geometry = geometry;
        m.snapshots.hypocentre = tiny_hypocentre;
        m.snapshots.sample_interval_s = 1.0;
        m.final_slip.geometry = geometry;
        m.final_slip.hypocentre = tiny_hypocentre;
        inspect::SubfaultField onset = inspect::SubfaultField::zeros(tiny_shape);
        for (std::int32_t iw = 1; iw <= tiny_shape.nw; ++iw) {
            for (std::int32_t il = 1; il <= tiny_shape.nl; ++il)
                value(onset, iw, il) = il;
        }
        m.final_slip.onset_s = onset;
        inspect::MomentSeries moment;
        moment.time_s = {1, 2, 3, 4, 5};
        moment.moment_rate_nm_s = {1e18, 3.6e18, 2e18, 0.5e18, 0.0};
        // With one second per sample, 1 + 3.6 + 2 + 0.5 + 0 = 7.1, times 1e18; Mw = 2/3 (18.851 -
        // 9.1) is about 6.50.
        moment.total_nm = 7.1e18;
        moment.mw = 2.0 / 3.0 * (std::log10(moment.total_nm) - 9.1);
        m.moment_rate.moment = moment;
    }
    return m;
}

}  // namespace rate::testing
