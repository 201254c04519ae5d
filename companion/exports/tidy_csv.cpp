/*
 * Writes every window's slip at every subfault as long-format CSV, one line per window, row and
 * column, with window outermost and along strike fastest. When fault quantities are given, each
 * line also carries the window's time, the subfault's position and its moment. Each subfault's
 * position text is formatted once up front and reused in every window. CsvText wraps ExportText:
 * floating values go through append_field, while integers use ExportText's own number.
 */
#include "exports/tidy_csv.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "exports/export_text.hpp"

namespace rate::inspect {

namespace {

// A comma and the number.
void append_field(std::string& out, double value) {
    std::array<char, 32> buf{};
    // to_chars writes the shortest form that reads back exactly: 2.5 stays 2.5 and 3 becomes 3.0.
    // 1e+20 is left alone, since its e and + are not digits.
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    out.push_back(',');
    out.append(buf.data(), r.ptr);
    // A whole number gets ".0": a column whose values all happen to be whole
    // must still read as floating point, not as integers.
    if (std::all_of(buf.data(), r.ptr, [](char c) { return c == '-' || (c >= '0' && c <= '9'); })) {
        out.append(".0");
    }
}

// The position columns of every subfault, the same in every window, so
// written once rather than 47 times.
std::vector<std::string> position_fields(const FaultQuantities& fault) {
    std::vector<std::string> fields;
    fields.reserve(fault.positions.size());
    for (const SubfaultPosition& p : fault.positions) {
        // Each entry begins with its own comma, so it can be appended after the time field as it
        // stands.
        std::string& f = fields.emplace_back();
        for (double v :
             {p.along_strike_km, p.down_dip_km, p.depth_km, p.latitude_deg, p.longitude_deg})
            append_field(f, v);
    }
    return fields;
}

// ExportText gathers the pieces; only the numbers' text is the CSV's own.
class CsvText {
public:
    explicit CsvText(ByteSink& sink) : out_(sink) {}

    void field(double value) {
        // field_ is one buffer reused on every call, cleared first so no earlier value remains.
        field_.clear();
        append_field(field_, value);
        out_.text(field_);
    }
    void first_field(std::int32_t value) { out_.number(value); }
    void field(std::int32_t value) {
        out_.text(",");
        out_.number(value);
    }
    void text(std::string_view t) { out_.text(t); }
    [[nodiscard]] bool end_line() { return out_.end_line(); }
    [[nodiscard]] bool flush() { return out_.finish(); }

private:
    ExportText out_;
    std::string field_;
};

}  // namespace

Outcome write_tidy_csv(const KinematicModel& model, const FaultQuantities* fault, ByteSink& sink) {
    CsvText out(sink);
    out.text("window,w,l,slip_m,rake_deg,u35_m,u125_m");
    if (fault != nullptr) {
        out.text(
            ",time_s,along_strike_km,down_dip_km,depth_km,latitude_deg,longitude_deg,"
            "moment_nm");
    }
    // A header line that cannot be ended refuses the whole export.
    if (!out.end_line()) return Outcome::refused();
    const std::vector<std::string> positions =
        fault != nullptr ? position_fields(*fault) : std::vector<std::string>{};
    const GridShape shape = model.shape();
    // Without fault quantities the directions get no moment terms.
    const SlipDirections directions(model, fault != nullptr ? &fault->moment_terms : nullptr);
    for (std::int32_t n = 1; n <= model.windows(); ++n) {
        for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
            for (std::int32_t il = 1; il <= shape.nl; ++il) {
                // u35 and u125 whatever the model's own components.
                const ComponentSlip u =
                    turned_to(model, il, iw, component_slip(model, n, il, iw), 35.0);
                const double slip = window_slip_m(model, n, il, iw);
                out.first_field(n);
                out.field(iw);
                out.field(il);
                out.field(slip);
                out.field(directions.window_rake_deg(n, il, iw));
                out.field(u.u1_m);
                out.field(u.u2_m);
                if (fault != nullptr) {
                    // Window n's time is at index n - 1. The moment uses the rigidity of row iw,
                    // since a row shares one depth.
                    out.field(fault->moments.time_s[static_cast<std::size_t>(n - 1)]);
                    // Entries are indexed by model.cell, the same cell order in which
                    // position_fields filled them from fault.positions.
                    out.text(positions[model.cell(il, iw)]);
                    out.field(subfault_moment(
                        fault->moment_terms.rigidity_pa[static_cast<std::size_t>(iw - 1)],
                        fault->moment_terms.area_m2, slip));
                }
                if (!out.end_line()) return Outcome::refused();
            }
        }
    }
    // Success needs every line and the final flush.
    return Outcome::of(out.flush());
}

}  // namespace rate::inspect
