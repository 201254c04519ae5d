/*
 * Reads a file in the layout written by write_netcdf, opening a copy of the bytes in memory. It
 * takes the window, w and l dimensions, then the u35 and u125 cubes into the model's two slip
 * components, then the global attributes into the fault description. Each library error is turned
 * into a refusal that names the step, except NC_ENOMEM, which is thrown as std::bad_alloc. Any
 * variable or attribute the file lacks is either refused or left empty in the description.
 */
#include "exports/netcdf_reader.hpp"

#include <netcdf.h>
#include <netcdf_mem.h>

#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "read/reader_support.hpp"

namespace rate::inspect {

namespace {

// doing names the step that failed, and it is prefixed to the library's message in the refusal.
void check(int status, const std::string& doing) {
    if (status == NC_ENOMEM) throw std::bad_alloc();
    if (status != NC_NOERR) refuse(doing + ": " + nc_strerror(status));
}

class OpenDataset {
public:
    // The copy in bytes_ lives as long as the object, which matters because the id refers to it
    // until nc_close.
    explicit OpenDataset(std::string_view bytes) : bytes_(bytes.begin(), bytes.end()) {
        // nc_open_mem takes the memory as writable, though it does not write
        // it in NC_NOWRITE mode: hand it a copy of its own.
        check(nc_open_mem("model.nc", NC_NOWRITE, bytes_.size(), bytes_.data(), &id_),
              "not a NetCDF file netCDF can open");
        open_ = true;
    }
    ~OpenDataset() {
        if (open_) nc_close(id_);
    }
    OpenDataset(const OpenDataset&) = delete;
    OpenDataset& operator=(const OpenDataset&) = delete;

    // A dimension that is missing is refused with a message naming the expected export layout.
    std::size_t dimension(const char* name) const {
        int dim = 0;
        check(nc_inq_dimid(id_, name, &dim),
              std::string("expected a dimension '") + name + "', as rate-inspect export writes");
        std::size_t length = 0;
        check(nc_inq_dimlen(id_, dim, &length), std::string("dimension ") + name);
        return length;
    }
    // Any error from the library counts as a missing variable, and this returns nullopt.
    std::optional<int> variable(const char* name) const {
        int var = 0;
        if (nc_inq_varid(id_, name, &var) != NC_NOERR) return std::nullopt;
        return var;
    }
    // The variable's values as doubles, checked to lie over `dims`.
    std::vector<double> values(const char* name, const std::vector<const char*>& dims,
                               std::size_t count) const {
        const std::optional<int> var = variable(name);
        std::string shape;
        for (const char* d : dims)
            shape += (shape.empty() ? "" : ", ") + std::string(d);
        if (!var) {
            refuse(std::string("expected a variable '") + name + "' (" + shape +
                   "), as rate-inspect export writes");
        }
        int ndims = 0;
        check(nc_inq_varndims(id_, *var, &ndims), name);
        std::vector<int> ids(static_cast<std::size_t>(ndims));
        check(nc_inq_vardimid(id_, *var, ids.data()), name);
        bool same = ids.size() == dims.size();
        for (std::size_t i = 0; same && i < ids.size(); ++i) {
            char dim_name[NC_MAX_NAME + 1] = {};
            check(nc_inq_dimname(id_, ids[i], dim_name), name);
            same = std::string(dim_name) == dims[i];
        }
        if (!same) refuse(std::string("expected '") + name + "' over (" + shape + ")");
        std::vector<double> v(count);
        check(nc_get_var_double(id_, *var, v.data()), std::string("reading '") + name + "'");
        return v;
    }
    std::optional<std::vector<double>> numbers(const char* attribute) const {
        std::size_t length = 0;
        // An attribute that is missing or empty returns nullopt, so callers treat the two cases
        // alike.
        if (nc_inq_attlen(id_, NC_GLOBAL, attribute, &length) != NC_NOERR || length == 0) {
            return std::nullopt;
        }
        std::vector<double> v(length);
        check(nc_get_att_double(id_, NC_GLOBAL, attribute, v.data()), attribute);
        return v;
    }
    std::optional<double> number(const char* attribute) const {
        const auto v = numbers(attribute);
        if (!v) return std::nullopt;
        return v->front();
    }

private:
    std::vector<char> bytes_;
    int id_ = 0;
    bool open_ = false;
};

// No depth array means the profile is uniform, taking the first value, as put_profile writes it.
// Depths must strictly increase: {10, 10} is refused.
std::optional<DepthProfile> profile(const OpenDataset& nc, const char* value_key,
                                    const char* depth_key) {
    const auto values = nc.numbers(value_key);
    if (!values) return std::nullopt;
    const auto depths = nc.numbers(depth_key);
    if (!depths) return DepthProfile::uniform(values->front());
    if (depths->size() != values->size()) {
        refuse(std::string("expected as many values in '") + value_key + "' as in '" + depth_key +
               "'");
    }
    std::vector<DepthLayer> layers;
    for (std::size_t i = 0; i < values->size(); ++i) {
        if (i > 0 && !((*depths)[i] > (*depths)[i - 1])) {
            refuse(std::string("expected '") + depth_key + "' to increase");
        }
        layers.push_back({(*depths)[i], (*values)[i]});
    }
    return DepthProfile::layered(std::move(layers));
}

KinematicModel read_model(std::string_view bytes, std::string name, FileFacts& facts) {
    const OpenDataset nc(bytes);
    const std::size_t windows = nc.dimension("window");
    const std::size_t nw = nc.dimension("w");
    const std::size_t nl = nc.dimension("l");
    // Both grid dimensions must be at least 1. The upper bounds keep the casts to std::int32_t in
    // range.
    if (nw == 0 || nl == 0 || nw > 1000000 || nl > 1000000 || windows > 100000000) {
        refuse("expected dimensions w and l of 1 or more");
    }
    const GridShape shape{static_cast<std::int32_t>(nw), static_cast<std::int32_t>(nl)};
    // Component 1 along 35 degrees, as the export names them.
    KinematicModel model(shape, static_cast<std::int32_t>(windows), 35.0);
    const std::size_t count = windows * nw * nl;
    const std::vector<double> u35 = nc.values("u35", {"window", "w", "l"}, count);
    const std::vector<double> u125 = nc.values("u125", {"window", "w", "l"}, count);
    for (std::int32_t n = 1; n <= model.windows(); ++n) {
        for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
            for (std::int32_t il = 1; il <= shape.nl; ++il) {
                // Window n's plane starts at (n - 1) * nw * nl. For example, n = 2 with nw = 22
                // and nl = 43 starts at 946, and model.cell gives the position within the plane.
                const std::size_t at =
                    static_cast<std::size_t>(n - 1) * nw * nl + model.cell(il, iw);
                model.slip1(n, il, iw) = u35[at];
                model.slip2(n, il, iw) = u125[at];
            }
        }
    }
    FaultDescription& d = model.fault;
    d.source = name;
    d.grid_stated = true;
    d.strike_deg = nc.number("strike_deg");
    d.dip_deg = nc.number("dip_deg");
    d.subfault_length_km = nc.number("subfault_length_km");
    d.subfault_width_km = nc.number("subfault_width_km");
    d.top_depth_km = nc.number("top_depth_km");
    d.sample_interval_s = nc.number("sample_interval_s");
    d.rigidity_pa = profile(nc, "rigidity_pa", "rigidity_to_depth_km");
    d.vs_km_s = profile(nc, "vs_km_s", "vs_to_depth_km");
    d.density_g_cm3 = profile(nc, "density_g_cm3", "density_to_depth_km");
    // The hypocentre indices are stored as doubles and truncated toward zero here. For example,
    // 12.0 becomes 12.
    const auto whole = [&](const char* key) -> std::optional<std::int32_t> {
        const auto v = nc.number(key);
        if (!v) return std::nullopt;
        return static_cast<std::int32_t>(*v);
    };
    d.hypocentre_w = whole("hypocentre_w");
    d.hypocentre_l = whole("hypocentre_l");
    d.hypocentre_latitude_deg = nc.number("hypocentre_latitude_deg");
    d.hypocentre_longitude_deg = nc.number("hypocentre_longitude_deg");
    // The start time is set only when there is a sample interval, at least one window and a time
    // variable. For example, a first time of 1.0 with an interval of 1.0 gives a start of 0.
    if (d.sample_interval_s && windows > 0 && nc.variable("time")) {
        const std::vector<double> time = nc.values("time", {"window"}, windows);
        model.start_time_s = time.front() - *d.sample_interval_s;
    }
    facts.layout = "NetCDF of rate-inspect export, " + std::to_string(windows) + " windows";
    if (!d.rigidity_pa) facts.notes.push_back("no rigidity among the attributes");
    model.name = std::move(name);
    return model;
}

}  // namespace

ModelRead read_netcdf(std::string_view bytes, std::string name) {
    return read_guarded(ModelFormat::netcdf, [&](FileFacts& facts) {
        return read_model(bytes, std::move(name), facts);
    });
}

}  // namespace rate::inspect
