// The fault description and every export, in memory: the input is a TOML
// description, then after a NUL byte the slips of a tiny grid, two bytes a
// value (a signed count of millimetres, four codes for +-1e308 and +-inf, as
// a rate file may hold them). Properties:
//
// - a description refused, or lacking what the exports need, is refused on
//   one line that starts with the file's name;
// - tidy CSV and NetCDF are written with it or without it; SRF (in all
//   eight layouts) and FSP with it; each is written whole or refused with a
//   reason, never half;
// - a tidy CSV has its header and one row per window and subfault, each of
//   the header's columns; a NetCDF file starts as the classic 64-bit offset
//   format does;
// - an SRF or FSP file written parses back with the counts it declares:
//   POINTS and each point's NT1, NT2 and NT3 in SRF, Nsbfs, Nx, Nz and Ntw
//   in FSP, and the number of values on each line its layout gives.
//
// The grid is the description's rows x columns (22 x 43 when it states
// none); inputs whose grid holds more than 64 subfaults are not taken, so a
// run stays in milliseconds.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <rate/byte_sink.hpp>
#include <rate/grid.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "exports/fsp_export.hpp"
#include "exports/netcdf_export.hpp"
#include "exports/srf_export.hpp"
#include "exports/tidy_csv.hpp"
#include "model/fault_description.hpp"
#include "model/fault_quantities.hpp"
#include "model/kinematic_model.hpp"
#include "read/rate_file_model.hpp"

namespace {

using namespace rate::inspect;

constexpr std::string_view source = "fuzz.toml";
constexpr std::int64_t max_subfaults = 64;

[[noreturn]] void violated(const char* property, std::string_view detail = {}) {
    std::fprintf(stderr, "property violated: %s %.*s\n", property, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

void require(bool holds, const char* property, std::string_view detail = {}) {
    if (!holds) violated(property, detail);
}

class StringSink final : public rate::ByteSink {
public:
    bool write(std::string_view bytes) noexcept override {
        text.append(bytes);
        return true;
    }
    std::string text;
};

void require_refusal(const FaultError& error) {
    const std::string& m = error.message;
    require(m.starts_with(std::string(source) + ":") && m.size() > source.size() + 2,
            "a refusal names the file", m);
    require(m.find('\n') == std::string::npos, "a refusal is one line", m);
}

// Whole lines, each split at blanks; false when the text does not end with
// a line end.
struct Lines {
    std::vector<std::vector<std::string_view>> fields;
    std::vector<std::string_view> text;
};
Lines lines_of(std::string_view text) {
    Lines lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        require(end != std::string_view::npos, "every line ends with LF");
        const std::string_view line = text.substr(0, end);
        std::vector<std::string_view> fields;
        for (std::size_t at = 0; at < line.size();) {
            const std::size_t from = line.find_first_not_of(' ', at);
            if (from == std::string_view::npos) break;
            const std::size_t to = std::min(line.find(' ', from), line.size());
            fields.push_back(line.substr(from, to - from));
            at = to;
        }
        lines.fields.push_back(std::move(fields));
        lines.text.push_back(line);
        text.remove_prefix(end + 1);
    }
    return lines;
}

// A finite number: SRF and FSP have no word for infinity, and refuse a
// model that would need one.
bool is_number(std::string_view field) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return error == std::errc() && end == field.data() + field.size() && std::isfinite(value);
}

std::int64_t count_in(std::string_view field, const char* property) {
    std::int64_t value = -1;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    require(error == std::errc() && end == field.data() + field.size() && value >= 0, property,
            field);
    return value;
}

void check_tidy_csv(std::string_view text, const KinematicModel& model, bool with_fault) {
    const Lines lines = lines_of(text);
    const std::size_t columns = with_fault ? 14 : 7;
    require(lines.text.size() == 1 + static_cast<std::size_t>(model.windows()) * model.subfaults(),
            "a tidy CSV has one row per window and subfault");
    for (std::string_view line : lines.text) {
        require(static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) == columns - 1,
                "every row of a tidy CSV has the header's columns", line);
    }
}

void check_srf(std::string_view text, const KinematicModel& model, const SrfLayout& layout) {
    const Lines lines = lines_of(text);
    std::size_t at = 0;
    const auto line = [&](std::size_t values, const char* property) {
        require(at < lines.fields.size(), "an SRF file holds what it declares", property);
        const auto& fields = lines.fields[at++];
        require(fields.size() == values, property, lines.text[at - 1]);
        return fields;
    };
    const auto numbers = [&](std::size_t values, const char* property) {
        const auto fields = line(values, property);
        for (std::string_view f : fields)
            require(is_number(f), "an SRF value is a number", f);
        return fields;
    };
    const auto version = line(1, "the version line");
    require(version[0] == (layout.version == SrfVersion::v2_0 ? "2.0" : "1.0"), "the version",
            version[0]);
    if (layout.plane != SrfPlane::none) {
        const auto plane = line(2, "PLANE 1");
        require(plane[0] == "PLANE" && plane[1] == "1", "PLANE 1", lines.text[at - 1]);
        if (layout.plane == SrfPlane::two_lines) {
            numbers(6, "ELON ELAT NSTK NDIP LEN WID");
            numbers(5, "STK DIP DTOP SHYP DHYP");
        } else {
            numbers(11, "ELON ELAT NSTK NDIP LEN WID STK DIP DTOP SHYP DHYP");
        }
    }
    const auto points = line(2, "POINTS NP");
    require(points[0] == "POINTS", "POINTS NP", lines.text[at - 1]);
    const std::int64_t np = count_in(points[1], "NP is a count");
    require(np == static_cast<std::int64_t>(model.subfaults()), "NP is the grid's subfaults");
    const std::size_t first_line = layout.version == SrfVersion::v2_0 ? 10 : 8;
    for (std::int64_t p = 0; p < np; ++p) {
        numbers(first_line, "a point's first line");
        const auto slips = line(7, "RAKE SLIP1 NT1 SLIP2 NT2 SLIP3 NT3");
        for (std::size_t i : {0, 1, 3, 5})
            require(is_number(slips[i]), "an SRF value is a number", slips[i]);
        for (std::size_t i : {2, 4, 6}) {
            // From the point's first window with slip to the component's last,
            // and a zero before and after when padded.
            std::int64_t left = count_in(slips[i], "NT is a count");
            require(left <= model.windows() + (layout.padded ? 2 : 0),
                    "NT is at most the windows' count", slips[i]);
            while (left > 0) {
                const std::int64_t on_line = left < 6 ? left : 6;
                numbers(static_cast<std::size_t>(on_line), "six values to a line");
                left -= on_line;
            }
        }
    }
    require(at == lines.fields.size(), "nothing follows the last point");
}

void check_fsp(std::string_view text, const KinematicModel& model) {
    const Lines lines = lines_of(text);
    // NAME = value pairs of the header.
    const auto declared = [&](std::string_view name) {
        for (const auto& fields : lines.fields) {
            if (fields.empty() || fields[0] != "%") continue;
            for (std::size_t i = 0; i + 2 < fields.size(); ++i) {
                if (fields[i] == name && fields[i + 1] == "=") {
                    return count_in(fields[i + 2], "a declared count");
                }
            }
        }
        violated("the header declares", name);
    };
    const std::int64_t subfaults = declared("Nsbfs");
    require(subfaults == declared("Nx") * declared("Nz"), "Nsbfs = Nx Nz");
    require(subfaults == static_cast<std::int64_t>(model.subfaults()),
            "Nsbfs is the grid's subfaults");
    const std::int64_t windows = declared("Ntw");
    require(windows == model.windows(), "Ntw is the windows' count");
    // The last header line names the columns: nine, then two per window.
    std::size_t columns = 0;
    for (const auto& fields : lines.fields) {
        if (fields.size() > 1 && fields[0] == "%" && fields[1] == "LAT")
            columns = fields.size() - 1;
    }
    require(columns == static_cast<std::size_t>(9 + 2 * windows),
            "the columns' line names 9 columns and two per window");
    std::int64_t rows = 0;
    for (const auto& fields : lines.fields) {
        if (!fields.empty() && fields[0].starts_with("%")) continue;
        require(fields.size() == columns, "a subfault's line holds a value for each column");
        for (std::string_view f : fields)
            require(is_number(f), "an FSP value is a number", f);
        ++rows;
    }
    require(rows == subfaults, "one line per subfault");
}

double slip_value(const std::uint8_t* bytes) {
    const auto code =
        static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]));
    switch (code) {
        case 32767:
            return 1e308;
        case 32766:
            return HUGE_VAL;
        case -32768:
            return -1e308;
        case -32767:
            return -HUGE_VAL;
        default:
            return code / 1000.0;
    }
}

// A rate file's grid of `shape` whose samples cycle through `slips`.
KinematicModel model_of(rate::GridShape shape, std::string_view slips) {
    rate::Grid grid = rate::Grid::allocate(shape).value();
    std::size_t at = 0;
    const auto next = [&]() {
        if (slips.size() < 2) return 0.0;
        const double v = slip_value(reinterpret_cast<const std::uint8_t*>(slips.data()) + at);
        at = at + 4 <= slips.size() ? at + 2 : 0;
        return v;
    };
    for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
        for (std::int32_t il = 1; il <= shape.nl; ++il) {
            for (std::int32_t k = 1; k <= rate::samples_per_series; ++k) {
                grid.slp35(k, il, iw) = next();
                grid.slp125(k, il, iw) = next();
            }
        }
    }
    return rate_file_model(grid, "fuzz.dat");
}

void check_written(const Outcome& outcome, const char* what) {
    require(outcome.ok() || !outcome.why().empty(), "a refusal says why", what);
}

void exports_without_fault(const KinematicModel& model) {
    StringSink csv;
    const Outcome written = write_tidy_csv(model, nullptr, csv);
    check_written(written, "tidy CSV");
    if (written.ok()) check_tidy_csv(csv.text, model, false);
    StringSink nc;
    const Outcome netcdf = write_netcdf(model, nullptr, nc);
    check_written(netcdf, "NetCDF");
    if (netcdf.ok()) require(nc.text.starts_with(std::string_view("CDF\x02", 4)), "NetCDF's magic");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string_view toml = input.substr(0, nul);
    const std::string_view slips =
        nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);

    ParsedFault parsed = parse_fault_description(toml, source);
    require(parsed.description.has_value() != parsed.error.has_value(), "a description or why not");
    std::optional<FaultError> error = parsed.error;
    if (!error) error = require(*parsed.description, fault_quantities_needs);
    if (error) require_refusal(*error);

    const rate::GridShape shape =
        parsed.description ? parsed.description->grid : rate::GridShape{2, 3};
    if (static_cast<std::int64_t>(shape.nw) * shape.nl > max_subfaults) return -1;
    KinematicModel model = model_of(shape, slips);
    if (error) {
        exports_without_fault(model);
        return 0;
    }
    model.fault = *parsed.description;
    const FaultQuantities fault = fault_quantities(model);

    StringSink csv;
    const Outcome tidy = write_tidy_csv(model, &fault, csv);
    check_written(tidy, "tidy CSV");
    if (tidy.ok()) check_tidy_csv(csv.text, model, true);
    StringSink nc;
    const Outcome netcdf = write_netcdf(model, &fault, nc);
    check_written(netcdf, "NetCDF");
    if (netcdf.ok()) require(nc.text.starts_with(std::string_view("CDF\x02", 4)), "NetCDF's magic");
    for (const SrfSlip slip : {SrfSlip::two_components, SrfSlip::one_component}) {
        for (const SrfVersion version : {SrfVersion::v1_0, SrfVersion::v2_0}) {
            for (const SrfPlane plane : {SrfPlane::two_lines, SrfPlane::one_line, SrfPlane::none}) {
                const SrfLayout layout{slip, version, plane, plane == SrfPlane::none};
                StringSink srf;
                const Outcome written = write_srf(model, fault, layout, srf);
                check_written(written, "SRF");
                if (written.ok()) check_srf(srf.text, model, layout);
            }
        }
    }
    StringSink fsp;
    const Outcome written = write_fsp(model, fault, fsp);
    check_written(written, "FSP");
    if (written.ok()) check_fsp(fsp.text, model);
    return 0;
}
