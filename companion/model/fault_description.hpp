#pragma once
// The fault description: what the rate file does not say (where the fault
// lies, how fast it was sampled, the rock around it), written once per model
// as TOML:
//
//     rows = 22                     # optional, default 22 (W, down dip), >= 1
//     columns = 43                  # optional, default 43 (L, along strike), >= 1
//     strike_deg = 312.0            # [0, 360]
//     dip_deg = 16.0                # (0, 90]
//     subfault_length_km = 2.0      # along strike, > 0, at most 1000
//     subfault_width_km = 2.0       # down dip, > 0, at most 1000
//     top_depth_km = 2.4            # the fault's top edge, 0 to 700
//     sample_interval_s = 1.0       # > 0
//     rigidity_pa = 3.0e10          # 1e9 to 2e11; or by depth instead:
//     # rigidity = [ { to_depth_km = 5.0, pa = 2.0e10 }, { to_depth_km = 1.0e9, pa = 3.5e10 } ]
//     vs_km_s = 3.5                 # optional, 0.1 to 10; or a table by depth, as
//                                   # vs = [ { to_depth_km = .., km_s = .. } ]
//     density_g_cm3 = 2.7           # optional, 1 to 6; or a table by depth, as
//                                   # density = [ { to_depth_km = .., g_cm3 = .. } ]
//     [hypocentre]
//     w = 12                        # 1 to rows
//     l = 15                        # 1 to columns
//     latitude_deg = 38.10          # (-90, 90)
//     longitude_deg = 142.86        # [-180, 180]
//     [event]                       # optional, each key too: FSP's Event lines
//     name = "Tohoku-oki"           # text on one line, not empty
//     date = 2011-03-11             # a TOML date
//     tag = "s2011TOHOKU01rate"     # one word; the rate file's stem when not given
//
// A layer of a table holds down to its to_depth_km (depth_profile.hpp); the
// depths strictly increase, and when the geometry is known the last layer
// reaches the deepest subfault centre. Real numbers may be written as
// integers; every number is finite. Rock properties, sizes and depths are
// also held to what the Earth has (a rigidity of 25 is a unit's typo), and
// where rigidity, Vs and density are all given, density * Vs^2 is the
// rigidity to 1 % at every depth. Every key present is checked, whatever a
// command needs, and a key that nothing reads is an error: a typo must not
// pass unnoticed. Which keys must be present depends on the command (Needs).
//
// Every error is one line naming the file, the key and what was expected,
// with the key's line and column where the file has it:
//
//     fault.toml:4:11: dip_deg: expected a number in (0, 90], got 95
//     fault.toml: strike_deg: missing; positions need it

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <rate/grid.hpp>
#include <string>
#include <string_view>

#include "model/depth_profile.hpp"
#include "model/fault_geometry.hpp"

namespace rate::inspect {

enum class FaultProblem {
    unreadable,      // the file cannot be opened or read
    syntax,          // the text is not TOML
    unknown_key,     // a key that nothing reads
    wrong_type,      // a value of another kind than the key takes
    out_of_range,    // a number outside the key's range, or not finite
    unphysical,      // a number the Earth does not have: a rigidity of 25 Pa
    contradiction,   // rigidity, Vs and density that disagree at a depth
    not_increasing,  // depth layers whose to_depth_km do not strictly increase
    conflict,        // a property given both as one value and as a table
    too_shallow,     // depth layers ending above the deepest subfault centre
    missing,         // a key the command needs is absent
    grid_mismatch,   // rows or columns other than the grid the file is read with
};

struct FaultError {
    FaultProblem problem;
    std::string key;      // "dip_deg", "hypocentre.w", "rigidity[2].pa"; empty for the file
    std::string message;  // the whole line, without a line end
};

struct FaultDescription {
    std::string source;  // the file's name, as messages show it
    GridShape grid{22, 43};
    bool grid_stated = false;  // rows or columns written in the file
    std::optional<double> strike_deg;
    std::optional<double> dip_deg;
    std::optional<double> subfault_length_km;
    std::optional<double> subfault_width_km;
    std::optional<double> top_depth_km;
    std::optional<double> sample_interval_s;
    std::optional<DepthProfile> rigidity_pa;
    std::optional<DepthProfile> vs_km_s;
    std::optional<DepthProfile> density_g_cm3;
    std::optional<std::int32_t> hypocentre_w;
    std::optional<std::int32_t> hypocentre_l;
    std::optional<double> hypocentre_latitude_deg;
    std::optional<double> hypocentre_longitude_deg;
    std::optional<std::string> event_name;
    std::optional<std::string> event_date;  // MM/DD/YYYY, as FSP writes it
    std::optional<std::string> event_tag;
    // Line and column of each key the file holds, for later messages.
    std::map<std::string, std::pair<std::int64_t, std::int64_t>, std::less<>> where;

    // The parts a command uses once require() has accepted its needs.
    [[nodiscard]] FaultGeometry geometry() const;
    [[nodiscard]] HypocentreLocation hypocentre() const;
};

// What a command reads from the description.
struct Needs {
    // Geometry (strike, dip, both sizes, top depth) and the whole hypocentre.
    bool positions = false;
    // Positions on the plane alone: the hypocentre's latitude and longitude
    // may be left out.
    bool plane = false;
    bool times = false;  // sample_interval_s
    // Both sizes and rigidity, and dip and top depth as well when the
    // rigidity changes with depth.
    bool moment = false;
};

struct ParsedFault {
    std::optional<FaultDescription> description;
    std::optional<FaultError> error;  // set exactly when description is not
};

ParsedFault parse_fault_description(std::string_view text, std::string_view source);
ParsedFault load_fault_description(const std::filesystem::path& path);

// The first key that `needs` wants and the description lacks.
std::optional<FaultError> require(const FaultDescription& description, Needs needs);

// The grid --grid names against the description's rows and columns,
// stated or default: they must be equal.
std::optional<FaultError> check_grid_agrees(const FaultDescription& description, GridShape in_use);

// The grid to read the rate file with: `shape` when --grid gave it, which
// must then agree with the description, else the description's own.
std::optional<FaultError> settle_grid(const FaultDescription& description, bool grid_given,
                                      GridShape& shape);

}  // namespace rate::inspect
