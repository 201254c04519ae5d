// The three stages of a conversion, each on the bundled example and on grids
// 10 and 100 times larger (220 and 2,200 rows of 43 columns, so that every
// line keeps its shape): reading (bytes of input per second), computing the
// 47 windows, writing them (bytes of output per second). Equal rates at every
// size mean a cost that grows linearly. Then what rate-inspect adds: writing
// the same tables through its temporary file renamed into place, and finding
// the warnings of `check` in a file already read (bytes of input per second).
//
// The larger inputs come from make_example, written into a temporary folder
// once per run and only when a benchmark needs them.
//
// Each reports its minor page faults per iteration ("faults"): the first
// touches of fresh pages that it counts in its time, which are slow on some
// machines. A stage that reuses its memory from one iteration to the next
// shows none; the converter touches each page once, so a whole run pays for
// every page it uses (bench/compare.py counts those).

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <rate/byte_source.hpp>
#include <rate/grid.hpp>
#include <rate/rate_file_load.hpp>
#include <rate/rate_file_reader.hpp>
#include <rate/replaced_file.hpp>
#include <rate/slip_rake.hpp>
#include <rate/table_writer.hpp>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "check/warnings.hpp"
#include "output_unit.hpp"
#include "read/rate_file_model.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t first_k = 2;
constexpr std::int32_t last_k = rate::samples_per_series - 1;

// Minor page faults of this process so far.
long minor_faults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Counts the faults from its making to its end, per iteration of `state`.
class FaultCounter {
public:
    explicit FaultCounter(benchmark::State& state) : state_(state), start_(minor_faults()) {}
    ~FaultCounter() {
        state_.counters["faults"] = benchmark::Counter(static_cast<double>(minor_faults() - start_),
                                                       benchmark::Counter::kAvgIterations);
    }
    FaultCounter(const FaultCounter&) = delete;
    FaultCounter& operator=(const FaultCounter&) = delete;

private:
    benchmark::State& state_;
    long start_;
};

rate::GridShape shape_of(int scale) {
    return {rate::fixed_shape.nw * scale, rate::fixed_shape.nl};
}

// A folder of our own under the system's temporary folder, removed at exit.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "rate-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    [[nodiscard]] const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

ScratchFolder& scratch() {
    static ScratchFolder folder;
    return folder;
}

std::string input_for(int scale) {
    if (scale == 1) return EXAMPLE_INPUT;
    static std::map<int, std::string> made;
    if (auto it = made.find(scale); it != made.end()) return it->second;
    const fs::path path = scratch().path() / ("rateA-x" + std::to_string(scale) + ".dat");
    const std::string command = std::string(MAKE_EXAMPLE_PATH) + " --rows " +
                                std::to_string(shape_of(scale).nw) + " > " + path.string();
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
    return made[scale] = path.string();
}

void load(const std::string& path, rate::Grid& grid) {
    if (!rate::load_rate_file(path.c_str(), grid).ok()) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(1);
    }
}

// The grid of each size, read once and kept for the later stages.
const rate::Grid& grid_for(int scale) {
    static std::map<int, std::unique_ptr<rate::Grid>> grids;
    auto& grid = grids[scale];
    if (!grid) {
        grid = std::make_unique<rate::Grid>(rate::Grid::allocate(shape_of(scale)).value());
        load(input_for(scale), *grid);
    }
    return *grid;
}

// Into a fresh grid each time, as a run of the converter does: the cost of
// the grid's first touch grows with its size like the rest.
void BM_Read(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const std::string path = input_for(scale);
    const FaultCounter faults(state);
    for (auto _ : state) {
        rate::Grid grid = rate::Grid::allocate(shape_of(scale)).value();
        load(path, grid);
        benchmark::DoNotOptimize(grid);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fs::file_size(path)));
}

// A block of windows per pass over the grid, as the converter computes them.
void BM_Compute(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const rate::Grid& grid = grid_for(scale);
    std::vector<rate::WindowTables> tables;
    for (std::int32_t j = 0; j < rate::window_block; ++j)
        tables.push_back(rate::WindowTables::allocate(grid.shape()).value());
    const double pi = rate::compute_pi();
    const FaultCounter faults(state);
    for (auto _ : state) {
        for (std::int32_t k = first_k; k <= last_k; k += rate::window_block) {
            const auto n = static_cast<std::size_t>(std::min(rate::window_block, last_k + 1 - k));
            rate::compute_slip_rake(grid, k, pi, std::span(tables).first(n));
            benchmark::ClobberMemory();
        }
    }
    const rate::GridShape shape = grid.shape();
    // items: one slip and rake pair of one subfault in one window
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * shape.nw * shape.nl *
                            (last_k - first_k + 1));
}

void BM_Write(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const rate::Grid& grid = grid_for(scale);
    const double pi = rate::compute_pi();
    std::vector<rate::WindowTables> windows;
    for (std::int32_t k = first_k; k <= last_k; ++k) {
        windows.push_back(rate::WindowTables::allocate(grid.shape()).value());
        rate::compute_slip_rake(grid, k, pi, windows.back());
    }
    const std::string path = (scratch().path() / "rateA-out5.csv").string();
    const FaultCounter faults(state);
    for (auto _ : state) {
        rate::OutputUnit output(path.c_str());
        if (!output.open()) std::exit(1);
        for (std::int32_t k = first_k; k <= last_k; ++k) {
            if (!rate::write_window(k - 1, windows[static_cast<std::size_t>(k - first_k)],
                                    output)) {
                std::exit(1);
            }
        }
        if (!output.close()) std::exit(1);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fs::file_size(path)));
}

void BM_WriteThroughTemporaryFile(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const rate::Grid& grid = grid_for(scale);
    const double pi = rate::compute_pi();
    std::vector<rate::WindowTables> windows;
    for (std::int32_t k = first_k; k <= last_k; ++k) {
        windows.push_back(rate::WindowTables::allocate(grid.shape()).value());
        rate::compute_slip_rake(grid, k, pi, windows.back());
    }
    const std::string path = (scratch().path() / "rateA-out5.csv").string();
    const FaultCounter faults(state);
    for (auto _ : state) {
        rate::ReplacedFile output(path);
        if (!output.open()) std::exit(1);
        for (std::int32_t k = first_k; k <= last_k; ++k) {
            if (!rate::write_window(k - 1, windows[static_cast<std::size_t>(k - first_k)],
                                    output)) {
                std::exit(1);
            }
        }
        if (!output.commit()) std::exit(1);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fs::file_size(path)));
}

// The file's text, read once.
std::string text_of(const std::string& path) {
    std::string text(fs::file_size(path), '\0');
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr || std::fread(text.data(), 1, text.size(), f) != text.size()) std::exit(1);
    std::fclose(f);
    return text;
}

// The reader over text in memory, unwatched: what the watched reading and
// its warnings cost on top of it is what every command pays for them.
void BM_ReadFromMemory(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const std::string text = text_of(input_for(scale));
    rate::Grid grid = rate::Grid::allocate(shape_of(scale)).value();
    for (auto _ : state) {
        rate::MemorySource source(text);
        const rate::RateReadResult read = rate::read_rate_file(source, grid, nullptr);
        if (!read.ok()) std::exit(1);
        benchmark::DoNotOptimize(grid);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}

// The one watched reading and the warnings found from its record, on a
// clean file: what a command reads before it does anything else.
void BM_ReadWatchedAndWarn(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const std::string text = text_of(input_for(scale));
    rate::Grid grid = rate::Grid::allocate(shape_of(scale)).value();
    for (auto _ : state) {
        const rate::inspect::WatchedRead read = rate::inspect::read_watching(text, grid);
        if (!read.result.ok()) std::exit(1);
        const auto warnings = rate::inspect::find_warnings(text, grid, read.record, true);
        if (!warnings.empty()) std::exit(1);  // the example is clean
        benchmark::DoNotOptimize(warnings);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}

BENCHMARK(BM_Read)->ArgName("scale")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compute)->ArgName("scale")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write)->ArgName("scale")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteThroughTemporaryFile)
    ->ArgName("scale")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFromMemory)
    ->ArgName("scale")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWatchedAndWarn)
    ->ArgName("scale")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
