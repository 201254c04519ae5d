#include "exports/netcdf_export.hpp"

#include <netcdf.h>
#include <netcdf_mem.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <new>
#include <numeric>
#include <string_view>
#include <utility>

#include "model/quantities.hpp"

namespace rate::inspect {

namespace {

// Unwinds the writing at the first failure, with its reason.
struct Failure {
    std::string reason;
};

void check(int status) {
    if (status == NC_ENOMEM) throw std::bad_alloc();
    if (status != NC_NOERR) throw Failure{nc_strerror(status)};
}

// The memory nc_close_memio hands over, which the caller frees.
struct FreeMemory {
    void operator()(void* memory) const noexcept { std::free(memory); }
};
struct FileInMemory {
    std::unique_ptr<void, FreeMemory> memory;
    std::size_t size = 0;
};

class Dataset {
public:
    Dataset() {
        // Classic 64-bit offset: every netCDF reader takes it, no HDF5 needed.
        // The name only labels the dataset; nothing is written by it. No
        // initial size: the library takes it as the file's least length and
        // pads the file to it.
        check(nc_create_mem("export.nc", NC_64BIT_OFFSET, 0, &id_));
        open_ = true;
        int old_mode = 0;
        // Every value is written, so the library's prefill is wasted work.
        check(nc_set_fill(id_, NC_NOFILL, &old_mode));
    }
    ~Dataset() {
        if (open_) nc_abort(id_);
    }
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    int dimension(const char* name, std::size_t length) {
        int dim = 0;
        check(nc_def_dim(id_, name, length, &dim));
        return dim;
    }
    int variable(const char* name, nc_type type, std::vector<int> dims, const char* units,
                 const char* long_name) {
        int var = 0;
        check(nc_def_var(id_, name, type, static_cast<int>(dims.size()), dims.data(), &var));
        text(var, "units", units);
        text(var, "long_name", long_name);
        return var;
    }
    void text(int var, const char* name, std::string_view value) {
        check(nc_put_att_text(id_, var, name, value.size(), value.data()));
    }
    void number(int var, const char* name, const std::vector<double>& values) {
        check(nc_put_att_double(id_, var, name, NC_DOUBLE, values.size(), values.data()));
    }
    void integer(int var, const char* name, int value) {
        check(nc_put_att_int(id_, var, name, NC_INT, 1, &value));
    }
    void end_definitions() { check(nc_enddef(id_)); }
    void put(int var, const std::vector<std::size_t>& start, const std::vector<std::size_t>& count,
             const double* values) {
        check(nc_put_vara_double(id_, var, start.data(), count.data(), values));
    }
    void put(int var, const std::vector<int>& values) {
        check(nc_put_var_int(id_, var, values.data()));
    }
    FileInMemory close() {
        open_ = false;
        NC_memio memio{};
        const int status = nc_close_memio(id_, &memio);
        FileInMemory file{std::unique_ptr<void, FreeMemory>(memio.memory), memio.size};
        check(status);
        return file;
    }

private:
    int id_ = 0;
    bool open_ = false;
};

std::vector<int> one_to(std::int32_t n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 1);
    return v;
}

void put_profile(Dataset& nc, const char* value_key, const char* table_key,
                 const std::optional<DepthProfile>& profile) {
    if (!profile) return;
    std::vector<double> depths;
    std::vector<double> values;
    for (const DepthLayer& layer : profile->layers()) {
        depths.push_back(layer.to_depth_km);
        values.push_back(layer.value);
    }
    if (!profile->is_uniform()) {
        std::string depth_key(table_key);
        depth_key.append("_to_depth_km");
        nc.number(NC_GLOBAL, depth_key.c_str(), depths);
    }
    nc.number(NC_GLOBAL, value_key, values);
}

void put_description(Dataset& nc, const FaultDescription& d) {
    nc.integer(NC_GLOBAL, "rows", d.grid.nw);
    nc.integer(NC_GLOBAL, "columns", d.grid.nl);
    const std::array<std::pair<const char*, const std::optional<double>*>, 6> reals{{
        {"strike_deg", &d.strike_deg},
        {"dip_deg", &d.dip_deg},
        {"subfault_length_km", &d.subfault_length_km},
        {"subfault_width_km", &d.subfault_width_km},
        {"top_depth_km", &d.top_depth_km},
        {"sample_interval_s", &d.sample_interval_s},
    }};
    for (const auto& [name, value] : reals) {
        if (*value) nc.number(NC_GLOBAL, name, {**value});
    }
    put_profile(nc, "rigidity_pa", "rigidity", d.rigidity_pa);
    put_profile(nc, "vs_km_s", "vs", d.vs_km_s);
    put_profile(nc, "density_g_cm3", "density", d.density_g_cm3);
    if (d.hypocentre_w) nc.integer(NC_GLOBAL, "hypocentre_w", *d.hypocentre_w);
    if (d.hypocentre_l) nc.integer(NC_GLOBAL, "hypocentre_l", *d.hypocentre_l);
    if (d.hypocentre_latitude_deg) {
        nc.number(NC_GLOBAL, "hypocentre_latitude_deg", {*d.hypocentre_latitude_deg});
    }
    if (d.hypocentre_longitude_deg) {
        nc.number(NC_GLOBAL, "hypocentre_longitude_deg", {*d.hypocentre_longitude_deg});
    }
}

FileInMemory make_dataset(const KinematicModel& model, const FaultQuantities* fault) {
    const GridShape shape = model.shape();
    const auto windows = static_cast<std::size_t>(model.windows());
    const auto nw = static_cast<std::size_t>(shape.nw);
    const auto nl = static_cast<std::size_t>(shape.nl);
    Dataset nc;
    const int window_dim = nc.dimension("window", windows);
    const int w_dim = nc.dimension("w", nw);
    const int l_dim = nc.dimension("l", nl);
    const std::vector<int> cube{window_dim, w_dim, l_dim};
    const std::vector<int> plane{w_dim, l_dim};

    const int window_var = nc.variable("window", NC_INT, {window_dim}, "1",
                                       "time window (window n from sample n + 1)");
    const int w_var = nc.variable("w", NC_INT, {w_dim}, "1", "row W, down dip from W1 at the top");
    const int l_var = nc.variable("l", NC_INT, {l_dim}, "1", "column L, along strike from L1");
    const int slip = nc.variable("slip", NC_DOUBLE, cube, "m", "slip of the time window");
    const int rake = nc.variable("rake", NC_DOUBLE, cube, "degree", "rake of the time window");
    nc.text(rake, "comment",
            "the direction of the window's slip, 35 + atan2(u125, u35) in (-180, 180]; where "
            "the window does not slip, the subfault's final rake, and where the subfault never "
            "slips, the model's mean rake");
    const int u35 =
        nc.variable("u35", NC_DOUBLE, cube, "m", "slip component along rake 35 degrees");
    const int u125 =
        nc.variable("u125", NC_DOUBLE, cube, "m", "slip component along rake 125 degrees");
    const int final_slip_var = nc.variable("final_slip", NC_DOUBLE, plane, "m",
                                           "final slip, the length of the summed components");
    const int final_rake_var = nc.variable("final_rake", NC_DOUBLE, plane, "degree",
                                           "final rake, 35 + atan2(U125, U35) in (-180, 180]");
    nc.text(final_rake_var, "comment", "where the subfault never slips, the model's mean rake");
    int time = -1, moment_rate_var = -1, depth = -1, latitude = -1, longitude = -1;
    if (fault != nullptr) {
        time = nc.variable("time", NC_DOUBLE, {window_dim}, "s",
                           "time of the window, sample 1 being at 0");
        moment_rate_var = nc.variable("moment_rate", NC_DOUBLE, {window_dim}, "N m s-1",
                                      "moment rate of the window");
        depth = nc.variable("depth", NC_DOUBLE, plane, "km", "depth of the subfault centre");
        nc.text(depth, "standard_name", "depth");
        nc.text(depth, "positive", "down");
        latitude = nc.variable("latitude", NC_DOUBLE, plane, "degrees_north",
                               "latitude of the subfault centre (WGS84)");
        nc.text(latitude, "standard_name", "latitude");
        longitude = nc.variable("longitude", NC_DOUBLE, plane, "degrees_east",
                                "longitude of the subfault centre (WGS84)");
        nc.text(longitude, "standard_name", "longitude");
    }
    nc.text(NC_GLOBAL, "Conventions", "CF-1.8");
    nc.text(NC_GLOBAL, "title", "Slip and rake of a kinematic finite-fault model by time window");
    nc.text(NC_GLOBAL, "source", "rate-inspect, reading the rate file as read-rateA5a does");
    if (fault != nullptr) put_description(nc, model.fault);
    nc.end_definitions();

    nc.put(window_var, one_to(model.windows()));
    nc.put(w_var, one_to(shape.nw));
    nc.put(l_var, one_to(shape.nl));
    // One (w, l) plane at a time, L fastest as NetCDF lays it out.
    std::vector<double> buf(nw * nl);
    const auto put_plane = [&](int var, std::size_t n, auto value_at) {
        for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
            for (std::int32_t il = 1; il <= shape.nl; ++il)
                buf[static_cast<std::size_t>(iw - 1) * nl + static_cast<std::size_t>(il - 1)] =
                    value_at(il, iw);
        }
        if (n == SIZE_MAX) {
            nc.put(var, {0, 0}, {nw, nl}, buf.data());
        } else {
            nc.put(var, {n, 0, 0}, {1, nw, nl}, buf.data());
        }
    };
    const SlipDirections directions(model, fault != nullptr ? &fault->moment_terms : nullptr);
    for (std::int32_t window = 1; window <= model.windows(); ++window) {
        const auto n = static_cast<std::size_t>(window - 1);
        put_plane(slip, n, [&](std::int32_t il, std::int32_t iw) {
            return window_slip_m(model, window, il, iw);
        });
        put_plane(rake, n, [&](std::int32_t il, std::int32_t iw) {
            return directions.window_rake_deg(window, il, iw);
        });
        // Along 35 and 125 degrees whatever the model's own components.
        put_plane(u35, n, [&](std::int32_t il, std::int32_t iw) {
            return turned_to(model, il, iw, component_slip(model, window, il, iw), 35.0).u1_m;
        });
        put_plane(u125, n, [&](std::int32_t il, std::int32_t iw) {
            return turned_to(model, il, iw, component_slip(model, window, il, iw), 35.0).u2_m;
        });
    }
    const SlipRakeField& finals = directions.final_field();
    put_plane(final_slip_var, SIZE_MAX,
              [&](std::int32_t il, std::int32_t iw) { return finals.slip.at(il, iw); });
    put_plane(final_rake_var, SIZE_MAX,
              [&](std::int32_t il, std::int32_t iw) { return finals.rake.at(il, iw); });
    if (fault != nullptr) {
        nc.put(time, {0}, {windows}, fault->moments.time_s.data());
        nc.put(moment_rate_var, {0}, {windows}, fault->moments.moment_rate_nm_s.data());
        put_plane(depth, SIZE_MAX, [&](std::int32_t il, std::int32_t iw) {
            return fault->position(il, iw).depth_km;
        });
        put_plane(latitude, SIZE_MAX, [&](std::int32_t il, std::int32_t iw) {
            return fault->position(il, iw).latitude_deg;
        });
        put_plane(longitude, SIZE_MAX, [&](std::int32_t il, std::int32_t iw) {
            return fault->position(il, iw).longitude_deg;
        });
    }
    return nc.close();
}

}  // namespace

Outcome write_netcdf(const KinematicModel& model, const FaultQuantities* fault, ByteSink& sink) {
    FileInMemory file;
    try {
        file = make_dataset(model, fault);
    } catch (const Failure& failure) {
        return Outcome::failed(failure.reason);
    }
    const std::string_view bytes(static_cast<const char*>(file.memory.get()), file.size);
    return Outcome::of(sink.write(bytes));
}

}  // namespace rate::inspect
