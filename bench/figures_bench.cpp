// Drawing the bundled example's three pictures in each format, from inputs
// already computed: the time cairo takes and the size of each file.

#include <benchmark/benchmark.h>

#include "support/figure_fixture.hpp"

namespace {

using namespace rate::inspect;

// The example's inputs are computed once, on the first call, and shared by every benchmark, so
// only the drawing itself is timed.
const rate::testing::ExampleFigures& example() {
    static const rate::testing::ExampleFigures f = rate::testing::example_figures(EXAMPLE_INPUT);
    return f;
}

template <typename Draw>
void run(benchmark::State& state, Draw draw) {
    // The benchmark's argument carries the format as an integer; the label below names any value
    // that is neither svg nor pdf as png.
    const auto format = static_cast<FigureFormat>(state.range(0));
    // Counts the bytes and keeps none.
    class Count final : public rate::ByteSink {
    public:
        bool write(std::string_view more) noexcept override {
            bytes += more.size();
            return true;
        }
        std::size_t bytes = 0;
    } count;
    for (auto _ : state) {
        // Reset on each iteration so that the counter reports one drawing's size, not a sum over
        // all iterations.
        count.bytes = 0;
        // A drawing that fails marks the benchmark as failed with this message.
        if (!draw(format, count).ok()) state.SkipWithError("drawing failed");
    }
    // The size in bytes of the last iteration's drawing, in the chosen format.
    state.counters["bytes"] = static_cast<double>(count.bytes);
    state.SetLabel(format == FigureFormat::svg   ? "svg"
                   : format == FigureFormat::pdf ? "pdf"
                                                 : "png");
}

void snapshots_every_window(benchmark::State& state) {
    const auto& f = example();
    SnapshotsInput input;
    input.title = "examples/rateA.dat";
    input.windows = f.windows;
    input.final_slip = f.final_slip;
    input.selection = {1, 47, 1};
    input.geometry = rate::testing::example_geometry;
    input.hypocentre = rate::testing::example_hypocentre;
    input.sample_interval_s = rate::testing::example_sample_interval_s;
    // The lambda captures `input` by reference; it lives until `run` returns, because `run` calls
    // `draw` only inside its own loop.
    run(state, [&](FigureFormat format, rate::ByteSink& w) {
        return write_snapshots_figure(input, format, w);
    });
}

void final_slip(benchmark::State& state) {
    const auto& f = example();
    FinalSlipInput input;
    input.title = "examples/rateA.dat";
    input.final_slip = f.final_slip;
    input.onset_s = f.onset_s;
    input.geometry = rate::testing::example_geometry;
    input.hypocentre = rate::testing::example_hypocentre;
    run(state, [&](FigureFormat format, rate::ByteSink& w) {
        return write_final_slip_figure(input, format, w);
    });
}

void moment_rate(benchmark::State& state) {
    const auto& f = example();
    MomentRateInput input;
    input.title = "examples/rateA.dat";
    input.moment = f.moment;
    input.slip_sum_m = f.slip_sum_m;
    run(state, [&](FigureFormat format, rate::ByteSink& w) {
        return write_moment_rate_figure(input, format, w);
    });
}

// The formats as the integers that benchmark arguments carry.
constexpr auto svg = static_cast<int>(FigureFormat::svg);
constexpr auto png = static_cast<int>(FigureFormat::png);

// Each figure is registered once for each integer from svg's value to png's, reported in
// milliseconds.
BENCHMARK(snapshots_every_window)->DenseRange(svg, png)->Unit(benchmark::kMillisecond);
BENCHMARK(final_slip)->DenseRange(svg, png)->Unit(benchmark::kMillisecond);
BENCHMARK(moment_rate)->DenseRange(svg, png)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
