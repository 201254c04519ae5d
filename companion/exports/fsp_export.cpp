/*
 * Writes a kinematic model as FSP text: a %-commented header of NAME = value pairs, a
 * velocity-density block, remarks on the columns, then one row per subfault. write_fsp first
 * refuses a model with a non-finite value, then streams everything through one ExportText that
 * gathers lines into pieces for the sink. A refused write stops the export at that line.
 * Quantities the model does not hold are written as 999. Subfault rows are computed twice, once to
 * find each column's width and once to write them, so columns line up without the whole table
 * being held.
 */
#include "exports/fsp_export.hpp"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exports/export_text.hpp"
#include "exports/finite_model.hpp"
#include "model/fault_plane.hpp"
#include "model/quantities.hpp"
#include "model/rock.hpp"

namespace rate::inspect {

namespace {

// The format's mark of a value that exists but is not known.
constexpr double unknown = 999.0;

// The separator line, written after "% " like every other comment.
constexpr std::string_view rule =
    "------------------------------------------------------------------------------------";

// "NAME = value unit" pairs after a line's label, two blanks apart, as the
// database writes them; readers split on "NAME =".
struct Pair {
    std::string_view name;
    double value;
    std::string_view unit;  // empty for none
};

// Writes the label, then each pair as NAME = value with its unit if any (the first pair after one
// blank, the rest after two), then the remark if any. The result is end_line's: false when the
// sink refused the text.
bool header_line(ExportText& out, std::string_view label, std::initializer_list<Pair> pairs,
                 std::string_view remark = {}) {
    out.text(label);
    bool first = true;
    for (const Pair& p : pairs) {
        out.text(first ? " " : "  ");
        first = false;
        out.text(p.name);
        out.text(" = ");
        out.number(p.value);
        if (!p.unit.empty()) {
            out.text(" ");
            out.text(p.unit);
        }
    }
    if (!remark.empty()) {
        out.text("  ");
        out.text(remark);
    }
    return out.end_line();
}

// An empty text gives a bare %, which makes the header's blank lines.
bool comment(ExportText& out, std::string_view text) {
    out.text("%");
    if (!text.empty()) {
        out.text(" ");
        out.text(text);
    }
    return out.end_line();
}

}  // namespace

namespace {

// The layers of the velocity-density block: the description's profiles'
// boundaries merged, each row from its top down to the next one's, with
// the rock of its middle.
struct VelocityRow {
    // Depth where this layer starts; it ends at the next row's top.
    double top_km;
    Rock rock;
};

// Collects the lower boundaries of every layered profile among rigidity, shear velocity and
// density, then sorts them and drops duplicates. Each boundary gets one row, running from the
// previous boundary (0 for the first) and taking the rock at its midpoint. Rigidity ending at 5
// and 20 km and velocity at 5 and 10 km give rows from 0, 5 and 10 km with rock at 2.5, 7.5 and 15
// km. With no layered profile there is one row with the rock at 0 km.
std::vector<VelocityRow> velocity_rows(const FaultDescription& d) {
    std::vector<double> bottoms;
    for (const auto* profile : {&d.rigidity_pa, &d.vs_km_s, &d.density_g_cm3}) {
        if (!*profile || (*profile)->is_uniform()) continue;
        for (const DepthLayer& layer : (*profile)->layers())
            bottoms.push_back(layer.to_depth_km);
    }
    std::sort(bottoms.begin(), bottoms.end());
    bottoms.erase(std::unique(bottoms.begin(), bottoms.end()), bottoms.end());
    if (bottoms.empty()) return {{0.0, rock_at(d, 0.0)}};
    std::vector<VelocityRow> rows;
    double top = 0.0;
    for (double bottom : bottoms) {
        rows.push_back({top, rock_at(d, (top + bottom) / 2.0)});
        top = bottom;
    }
    return rows;
}

// One line a subfault: where it is, its final slip, when it slips, each
// window's slip and rake.
std::vector<double> subfault_row(const KinematicModel& model, const FaultQuantities& fault,
                                 const SlipDirections& directions, double dt, std::int32_t il,
                                 std::int32_t iw) {
    // TRUP is the time of the first window with slip, and RISE runs from there to the last window
    // with slip; a subfault that never slips gets 0 for both.
    const SubfaultPosition& p = fault.position(il, iw);
    const SlipSpan span = slip_span(model, il, iw);
    const double trup = span.slips() ? window_time_s(model, span.first, dt) : 0.0;
    const double rise = span.slips() ? window_time_s(model, span.last, dt) - trup : 0.0;
    // The nine fixed columns match the heading's LAT LON X==EW Y==NS Z SLIP RAKE TRUP RISE,
    // followed by slip and rake for each window as TWn rkTWn.
    std::vector<double> row{p.latitude_deg,
                            p.longitude_deg,
                            p.east_km,
                            p.north_km,
                            p.depth_km,
                            directions.final_field().slip.at(il, iw),
                            directions.final_rake_deg(il, iw),
                            trup,
                            rise};
    for (std::int32_t n = 1; n <= model.windows(); ++n) {
        row.push_back(window_slip_m(model, n, il, iw));
        row.push_back(directions.window_rake_deg(n, il, iw));
    }
    return row;
}

// Two blanks before each column, so the widest numbers, which get no padding, still stay apart.
constexpr std::string_view column_gap = "  ";

// Each block's lines are chained with &&, so the first refused line ends the block and the
// function returns false.
bool write_model(const KinematicModel& model, const FaultQuantities& fault, ExportText& out) {
    const FaultDescription& d = model.fault;
    const FaultGeometry g = d.geometry();
    const HypocentreLocation h = d.hypocentre();
    const FaultPlane plane = fault_plane(d);
    const double dt = d.sample_interval_s.value();
    const auto ntw = static_cast<double>(model.windows());
    // Built once and shared by the header's mean rake and every row's final and per-window rakes.
    const SlipDirections directions(model, &fault.moment_terms);
    // The file name without its directory or extension serves as the event's name and tag where
    // the description gives none; a missing date is written as 999.
    const std::string stem = std::filesystem::path(model.name).stem().string();

    // DEP is the depth the fault quantities give the subfault that holds the hypocentre. Mw is
    // replaced by 999 unless the moment is positive.
    const bool header =
        comment(out,
                "---------------------------- FINITE-SOURCE RUPTURE MODEL "
                "----------------------------") &&
        comment(out, "") &&
        comment(out,
                "Event : " + d.event_name.value_or(stem) + "   " + d.event_date.value_or("999")) &&
        comment(out, "EventTAG: " + d.event_tag.value_or(stem)) && comment(out, "") &&
        header_line(out, "% Loc  :",
                    {{"LAT", h.latitude_deg, ""},
                     {"LON", h.longitude_deg, ""},
                     {"DEP", fault.position(h.l, h.w).depth_km, ""}}) &&
        header_line(out, "% Size :",
                    {{"LEN", plane.length_km, "km"},
                     {"WID", plane.width_km, "km"},
                     // No moment has no magnitude: log10(0) would be -inf.
                     {"Mw", fault.moments.total_nm > 0.0 ? fault.moments.mw : unknown, ""},
                     {"Mo", fault.moments.total_nm, "Nm"}}) &&
        header_line(out, "% Mech :",
                    {{"STRK", g.strike_deg, ""},
                     {"DIP", g.dip_deg, ""},
                     {"RAKE", directions.mean_rake_deg(), ""},
                     {"Htop", g.top_depth_km, "km"}}) &&
        header_line(out, "% Rupt :",
                    {{"HypX", plane.hypocentre_along_strike_km, "km"},
                     {"Hypz", plane.hypocentre_down_dip_km, "km"},
                     {"avTr", unknown, "s"},
                     {"avVr", unknown, "km/s"}}) &&
        comment(out, "") &&
        comment(out,
                "----------------------------- inversion-related parameters "
                "---------------------------") &&
        comment(out, "") &&
        header_line(out, "% Invs :",
                    {{"Nx", static_cast<double>(g.grid.nl), ""},
                     {"Nz", static_cast<double>(g.grid.nw), ""},
                     {"Fmin", unknown, "Hz"},
                     {"Fmax", unknown, "Hz"}}) &&
        header_line(out, "% Invs :",
                    {{"Dx", g.subfault_length_km, "km"}, {"Dz", g.subfault_width_km, "km"}}) &&
        header_line(out, "% Invs :", {{"Ntw", ntw, ""}, {"Nsg", 1.0, ""}},
                    "(# of time-windows,# of fault segments)") &&
        header_line(out, "% Invs :", {{"LEN", unknown, "s"}, {"SHF", dt, "s"}},
                    "(time-window length and time-shift)") &&
        comment(out, "SVF  : 999  (type of slip-velocity function used)") && comment(out, "") &&
        comment(out, "Data : SGM TELE GPS tril level") &&
        comment(out, "Data : 999 999 999 999 999") && comment(out, "") && comment(out, rule) &&
        comment(out, "") && comment(out, "VELOCITY-DENSITY STRUCTURE");
    if (!header) return false;

    // The layer count is written before the rows, so the rows are built first.
    const std::vector<VelocityRow> layers = velocity_rows(d);
    out.text("% No. of layers = ");
    out.number(layers.size());
    if (!out.end_line() || !comment(out, "") ||
        !comment(out, "  DEPTH  P-VEL  S-VEL     DENS   QP   QS") ||
        !comment(out, "   [km] [km/s] [km/s] [g/cm^3]")) {
        return false;
    }
    for (const VelocityRow& layer : layers) {
        out.text("% ");
        // Each row holds the top depth, P velocity as 999, S velocity, density, and QP and QS as
        // 999, right-aligned in widths 6, 6, 6, 8, 4 and 4 under the column heading. A missing S
        // velocity or density is written as 999.
        for (const auto& [value, width] : {std::pair{layer.top_km, 6}, std::pair{unknown, 6},
                                           std::pair{layer.rock.vs_km_s.value_or(unknown), 6},
                                           std::pair{layer.rock.density_g_cm3.value_or(unknown), 8},
                                           std::pair{unknown, 4}, std::pair{unknown, 4}}) {
            out.text(" ");
            out.aligned(value, static_cast<std::size_t>(width));
        }
        if (!out.end_line()) return false;
    }

    const bool source_block =
        comment(out, "") &&
        comment(out,
                "S-VEL and DENS: the description's; where it gives one of them and the "
                "rigidity, the other so that DENS x S-VEL^2 is the rigidity; 999 where not "
                "known") &&
        comment(out, "") && comment(out, rule) && comment(out, "") &&
        comment(out, "SOURCE MODEL PARAMETERS") &&
        header_line(out, "%",
                    {{"Nsbfs", static_cast<double>(g.grid.nw) * g.grid.nl, "subfaults"}}) &&
        comment(out,
                "Variants written: coordinates of subfault centres, Hypz (not HypZ), rkTW (not "
                "rakeTW)") &&
        comment(out,
                "Units: LAT, LON in deg; X==EW, Y==NS in km east and north of the hypocentre; Z "
                "depth in km") &&
        comment(out, "SLIP in m, RAKE in deg: final slip and rake, the windows' slips summed") &&
        comment(out,
                "TRUP in s: time of the subfault's first window with slip, n * SHF after the "
                "first sample (0 where it never slips)") &&
        comment(out, "RISE in s: from TRUP to the time of its last window with slip") &&
        comment(out,
                "TWn in m, rkTWn in deg: slip and rake of time window n, n * SHF after the "
                "first sample") &&
        comment(out, "999: not known") && comment(out, rule);
    if (!source_block) return false;

    // The heading names two columns per window, TW1 rkTW1 TW2 rkTW2 and so on, in subfault_row's
    // order.
    out.text("% LAT LON X==EW Y==NS Z SLIP RAKE TRUP RISE");
    for (std::int32_t n = 1; n <= model.windows(); ++n) {
        out.text(" TW");
        out.number(n);
        out.text(" rkTW");
        out.number(n);
    }
    if (!out.end_line() || !comment(out, rule)) return false;

    // Columns as wide as their widest number, every number in full.
    std::vector<std::size_t> widths;
    // First pass: each column's width is the widest number in it over all subfaults. widths grows
    // to the row's size on the first row; every row has that size because the window count is
    // fixed.
    for (std::int32_t iw = 1; iw <= g.grid.nw; ++iw) {
        for (std::int32_t il = 1; il <= g.grid.nl; ++il) {
            const std::vector<double> row = subfault_row(model, fault, directions, dt, il, iw);
            widths.resize(row.size(), 0);
            for (std::size_t j = 0; j < row.size(); ++j)
                widths[j] = std::max(widths[j], ExportText::width_of(row[j]));
        }
    }
    // The second pass rebuilds the rows in the same order (W outer, L inner) and pads each number
    // to its column's width.
    for (std::int32_t iw = 1; iw <= g.grid.nw; ++iw) {
        for (std::int32_t il = 1; il <= g.grid.nl; ++il) {
            const std::vector<double> row = subfault_row(model, fault, directions, dt, il, iw);
            for (std::size_t j = 0; j < row.size(); ++j) {
                out.text(column_gap);
                out.aligned(row[j], widths[j]);
            }
            if (!out.end_line()) return false;
        }
    }
    return true;
}

}  // namespace

// A non-finite value is refused, with the reason after "FSP: ", before any byte is written.
// Otherwise the outcome rests on whether every line and the final piece were accepted.
Outcome write_fsp(const KinematicModel& model, const FaultQuantities& fault, ByteSink& sink) {
    if (const auto why = not_finite_in(model, fault)) return Outcome::failed("FSP: " + *why);
    ExportText out(sink);
    return Outcome::of(write_model(model, fault, out) && out.finish());
}

}  // namespace rate::inspect
