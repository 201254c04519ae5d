#include "exports/fsp_export.hpp"

#include <initializer_list>
#include <string_view>

#include "exports/export_text.hpp"
#include "model/fault_plane.hpp"
#include "model/quantities.hpp"

namespace rate::inspect {

namespace {

// The format's mark of a value that exists but is not known.
constexpr double unknown = 999.0;

constexpr std::string_view rule =
    "------------------------------------------------------------------------------------";

// "NAME = value unit" pairs after a line's label, two blanks apart, as the
// database writes them; readers split on "NAME =".
struct Pair {
    std::string_view name;
    double value;
    std::string_view unit;  // empty for none
};

bool header_line(ExportText& out, std::string_view label, std::initializer_list<Pair> pairs) {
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
    return out.end_line();
}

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

bool write_model(const KinematicModel& model, const FaultQuantities& fault, ExportText& out) {
    const FaultDescription& d = model.fault;
    const FaultGeometry g = d.geometry();
    const HypocentreLocation h = d.hypocentre();
    const FaultPlane plane = fault_plane(d);
    const double dt = d.sample_interval_s.value();
    const auto ntw = static_cast<double>(model.windows());
    const SlipDirections directions(model, &fault.moment_terms);

    const bool header =
        comment(out,
                "---------------------------- FINITE-SOURCE RUPTURE MODEL "
                "----------------------------") &&
        comment(out, "") &&
        header_line(out, "% Loc  :",
                    {{"LAT", h.latitude_deg, ""},
                     {"LON", h.longitude_deg, ""},
                     {"DEP", fault.position(h.l, h.w).depth_km, ""}}) &&
        header_line(out, "% Size :",
                    {{"LEN", plane.length_km, "km"},
                     {"WID", plane.width_km, "km"},
                     {"Mw", fault.moments.mw, ""},
                     {"Mo", fault.moments.total_nm, "Nm"}}) &&
        header_line(out, "% Mech :",
                    {{"STRK", g.strike_deg, ""},
                     {"DIP", g.dip_deg, ""},
                     {"RAKE", directions.mean_rake_deg(), ""},
                     {"Htop", g.top_depth_km, "km"}}) &&
        header_line(out, "% Rupt :",
                    {{"HypX", plane.hypocentre_along_strike_km, "km"},
                     {"Hypz", plane.hypocentre_down_dip_km, "km"},
                     {"avTr", unknown, ""},
                     {"avVr", unknown, ""}}) &&
        comment(out, "") &&
        comment(out,
                "----------------------------- inversion-related parameters "
                "---------------------------") &&
        comment(out, "") &&
        header_line(out, "% Invs :",
                    {{"Nx", static_cast<double>(g.grid.nl), ""},
                     {"Nz", static_cast<double>(g.grid.nw), ""},
                     {"Fmin", unknown, ""},
                     {"Fmax", unknown, ""}}) &&
        header_line(out, "% Invs :",
                    {{"Dx", g.subfault_length_km, "km"}, {"Dz", g.subfault_width_km, "km"}}) &&
        header_line(out, "% Invs :", {{"Ntw", ntw, ""}, {"Nsg", 1.0, ""}}) &&
        header_line(out, "% Invs :", {{"LEN", unknown, "s"}, {"SHF", dt, "s"}}) &&
        comment(out, "SVF  : 999") && comment(out, "") && comment(out, rule) && comment(out, "") &&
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
                "TWn in m, rkTWn in deg: slip and rake of time window n, n * SHF after the "
                "first sample") &&
        comment(out, "999: not known") && comment(out, rule);
    if (!header) return false;

    out.text("% LAT LON X==EW Y==NS Z SLIP RAKE");
    for (std::int32_t n = 1; n <= model.windows(); ++n) {
        out.text(" TW");
        out.number(n);
        out.text(" rkTW");
        out.number(n);
    }
    if (!out.end_line() || !comment(out, rule)) return false;

    for (std::int32_t iw = 1; iw <= g.grid.nw; ++iw) {
        for (std::int32_t il = 1; il <= g.grid.nl; ++il) {
            const SubfaultPosition& p = fault.position(il, iw);
            out.number(p.latitude_deg);
            for (double v :
                 {p.longitude_deg, p.east_km, p.north_km, p.depth_km,
                  directions.final_field().slip.at(il, iw), directions.final_rake_deg(il, iw)})
                out.field(v);
            for (std::int32_t n = 1; n <= model.windows(); ++n) {
                out.field(window_slip_m(model, n, il, iw));
                out.field(directions.window_rake_deg(n, il, iw));
            }
            if (!out.end_line()) return false;
        }
    }
    return true;
}

}  // namespace

Outcome write_fsp(const KinematicModel& model, const FaultQuantities& fault, ByteSink& sink) {
    ExportText out(sink);
    return Outcome::of(write_model(model, fault, out) && out.finish());
}

}  // namespace rate::inspect
