/*
 * Writes a model as a NetCDF dataset to a scratch file by name, then copies the finished file into
 * the sink. Dataset wraps the library's file id and turns each failing status into a Failure that
 * carries the library's reason up to write_netcdf. make_dataset follows the order the classic
 * format imposes: dimensions, then every variable and attribute, then end_definitions, and only
 * then the values. DoubleVariable holds each variable's values before it is defined, because its
 * actual_range attribute has to be written before any data. Without fault quantities, the time,
 * moment and position variables, the description attributes and the coordinates attributes are
 * left out.
 */
#include "exports/netcdf_export.hpp"

#include <netcdf.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <numeric>
#include <rate/scratch_file.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "model/quantities.hpp"

namespace rate::inspect {

namespace {

// Unwinds the writing at the first failure, with its reason.
struct Failure {
    std::string reason;
};

// NC_ENOMEM becomes std::bad_alloc rather than a Failure, so write_netcdf's catch of Failure does
// not take it and it leaves the function.
void check(int status) {
    if (status == NC_ENOMEM) throw std::bad_alloc();
    if (status != NC_NOERR) throw Failure{nc_strerror(status)};
}

// Owns one dataset from nc_create until close. Copying is deleted so that only one object ever
// aborts or closes the id.
class Dataset {
public:
    explicit Dataset(const std::string& path) {
        // Classic 64-bit offset: every netCDF reader takes it, no HDF5 needed.
        // Written to a file by name: the library's in-memory files grow in
        // small steps and cost it several times the time.
        check(nc_create(path.c_str(), NC_64BIT_OFFSET | NC_CLOBBER, &id_));
        // Set only after nc_create has succeeded, so the destructor never calls nc_abort on an id
        // that was never made.
        open_ = true;
        int old_mode = 0;
        // Every value is written, so the library's prefill is wasted work.
        check(nc_set_fill(id_, NC_NOFILL, &old_mode));
    }
    // A dataset left unclosed, for instance because a Failure was thrown part-way, is abandoned
    // with nc_abort instead of being closed.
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
    // Writes units and long_name as soon as the variable is defined, so it may only be called
    // before end_definitions.
    int variable(const char* name, nc_type type, std::vector<int> dims, const char* units,
                 const char* long_name) {
        int var = 0;
        check(nc_def_var(id_, name, type, static_cast<int>(dims.size()), dims.data(), &var));
        text(var, "units", units);
        text(var, "long_name", long_name);
        return var;
    }
    // Stores exactly value.size() characters, with no terminating NUL.
    void text(int var, const char* name, std::string_view value) {
        check(nc_put_att_text(id_, var, name, value.size(), value.data()));
    }
    // Writes an array attribute with one element per value. A single number is passed as a
    // one-element vector.
    void number(int var, const char* name, const std::vector<double>& values) {
        check(nc_put_att_double(id_, var, name, NC_DOUBLE, values.size(), values.data()));
    }
    void integer(int var, const char* name, int value) {
        check(nc_put_att_int(id_, var, name, NC_INT, 1, &value));
    }
    void end_definitions() { check(nc_enddef(id_)); }
    // Writes the whole variable at once, so values must hold the product of its dimensions'
    // lengths, in NetCDF order.
    void put(int var, const double* values) { check(nc_put_var_double(id_, var, values)); }
    void put(int var, const std::vector<int>& values) {
        check(nc_put_var_int(id_, var, values.data()));
    }
    // open_ is cleared before nc_close, so the destructor never touches the id again, whether the
    // close succeeds or throws.
    void close() {
        open_ = false;
        check(nc_close(id_));
    }

private:
    int id_ = 0;
    bool open_ = false;
};

// The 1-based numbers used as coordinate values. For example, n = 3 gives {1, 2, 3}, and n = 0
// gives an empty vector.
std::vector<int> one_to(std::int32_t n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 1);
    return v;
}

// An absent profile writes nothing. A uniform one writes only its value key, and the reader takes
// a missing depth key to mean a uniform profile. A layered one writes two arrays of equal length,
// such as rigidity_to_depth_km and rigidity_pa, where element i is layer i.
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

// rows and columns are always written. Each optional field becomes an attribute only when it is
// present, so the reader gets nullopt for any attribute that is missing.
void put_description(Dataset& nc, const FaultDescription& d) {
    nc.integer(NC_GLOBAL, "rows", d.grid.nw);
    nc.integer(NC_GLOBAL, "columns", d.grid.nl);
    // Pointers to the optional fields let one loop write each present real number as a one-element
    // attribute.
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

// min and max of the values NaN aside (NaN, NaN when all are): what CF
// readers such as GMT take as the variable's range without reading it.
std::vector<double> actual_range(const std::vector<double>& values) {
    // std::fmin and std::fmax return the other argument when one is NaN, so starting from NaN
    // skips NaNs. For example, {NaN, 2, -1} gives low NaN, then 2, then -1, and the result is {-1,
    // 2}.
    double low = std::numeric_limits<double>::quiet_NaN();
    double high = low;
    for (double v : values) {
        low = std::fmin(low, v);
        high = std::fmax(high, v);
    }
    return {low, high};
}

// A variable of doubles, its values gathered before it is defined so that
// its range can be an attribute: the classic format wants every attribute
// before the first value.
struct DoubleVariable {
    const char* name;
    std::vector<int> dims;
    const char* units;
    const char* long_name;
    // The values are laid out with window outermost, then w, with l fastest. For example, window
    // 2, w 1, l 1 sits at index nw * nl.
    std::vector<double> values;  // in NetCDF's order, the last dimension fastest
    std::vector<std::pair<const char*, std::string>> texts;
    int id = -1;
};

// Defining stops at end_definitions, after which only values can be written. Every nc.number,
// nc.text and nc.variable call must therefore come before it.
void make_dataset(const KinematicModel& model, const FaultQuantities* fault,
                  const std::string& path) {
    const GridShape shape = model.shape();
    const auto windows = static_cast<std::size_t>(model.windows());
    const auto nw = static_cast<std::size_t>(shape.nw);
    const auto nl = static_cast<std::size_t>(shape.nl);
    Dataset nc(path);
    const int window_dim = nc.dimension("window", windows);
    const int w_dim = nc.dimension("w", nw);
    const int l_dim = nc.dimension("l", nl);
    // The last dimension varies fastest, so l is the innermost index of both the cube and the
    // plane.
    const std::vector<int> cube{window_dim, w_dim, l_dim};
    const std::vector<int> plane{w_dim, l_dim};

    const int window_var = nc.variable("window", NC_INT, {window_dim}, "1",
                                       "time window (window n from sample n + 1)");
    const int w_var = nc.variable("w", NC_INT, {w_dim}, "1", "row W, down dip from W1 at the top");
    const int l_var = nc.variable("l", NC_INT, {l_dim}, "1", "column L, along strike from L1");

    // Each (w, l) plane row by row, L fastest, as NetCDF lays it out.
    const auto plane_of = [&](auto value_at) {
        std::vector<double> v;
        v.reserve(nw * nl);
        for (std::int32_t iw = 1; iw <= shape.nw; ++iw) {
            for (std::int32_t il = 1; il <= shape.nl; ++il)
                v.push_back(value_at(il, iw));
        }
        return v;
    };
    // The planes are appended window after window, so window n's plane starts at (n - 1) * nw *
    // nl, the offset the reader computes.
    const auto cube_of = [&](auto value_at) {
        std::vector<double> v;
        v.reserve(windows * nw * nl);
        for (std::int32_t n = 1; n <= model.windows(); ++n) {
            const std::vector<double> p =
                plane_of([&](std::int32_t il, std::int32_t iw) { return value_at(n, il, iw); });
            v.insert(v.end(), p.begin(), p.end());
        }
        return v;
    };
    // The moment terms are passed only when there is a fault description. Otherwise SlipDirections
    // receives nullptr.
    const SlipDirections directions(model, fault != nullptr ? &fault->moment_terms : nullptr);
    const SlipRakeField& finals = directions.final_field();
    // CF auxiliary coordinates: xarray makes them coordinates of the
    // variables that name them.
    const std::string on_cube = fault != nullptr ? "time latitude longitude depth" : "";
    const std::string on_plane = fault != nullptr ? "latitude longitude depth" : "";

    std::vector<DoubleVariable> vars;
    vars.push_back({"slip",
                    cube,
                    "m",
                    "slip of the time window",
                    cube_of([&](std::int32_t n, std::int32_t il, std::int32_t iw) {
                        return window_slip_m(model, n, il, iw);
                    }),
                    {{"coordinates", on_cube}}});
    vars.push_back(
        {"rake",
         cube,
         "degree",
         "rake of the time window",
         cube_of([&](std::int32_t n, std::int32_t il, std::int32_t iw) {
             return directions.window_rake_deg(n, il, iw);
         }),
         {{"comment",
           "the direction of the window's slip, 35 + atan2(u125, u35) in (-180, 180]; where "
           "the window does not slip, the subfault's final rake, and where the subfault never "
           "slips, the model's mean rake"},
          {"coordinates", on_cube}}});
    // u35 and u125 are the slip components turned to the 35 and 125 degree directions. The reader
    // builds its model with component 1 along 35 degrees and reads these two straight back into
    // slip1 and slip2.
    vars.push_back(
        {"u35",
         cube,
         "m",
         "slip component along rake 35 degrees",
         cube_of([&](std::int32_t n, std::int32_t il, std::int32_t iw) {
             // Along 35 and 125 degrees whatever the model's own.
             return turned_to(model, il, iw, component_slip(model, n, il, iw), 35.0).u1_m;
         }),
         {{"coordinates", on_cube}}});
    vars.push_back(
        {"u125",
         cube,
         "m",
         "slip component along rake 125 degrees",
         cube_of([&](std::int32_t n, std::int32_t il, std::int32_t iw) {
             return turned_to(model, il, iw, component_slip(model, n, il, iw), 35.0).u2_m;
         }),
         {{"coordinates", on_cube}}});
    vars.push_back(
        {"final_slip",
         plane,
         "m",
         "final slip, the length of the summed components",
         plane_of([&](std::int32_t il, std::int32_t iw) { return finals.slip.at(il, iw); }),
         {{"coordinates", on_plane}}});
    vars.push_back(
        {"final_rake",
         plane,
         "degree",
         "final rake, 35 + atan2(U125, U35) in (-180, 180]",
         plane_of([&](std::int32_t il, std::int32_t iw) { return finals.rake.at(il, iw); }),
         {{"comment", "where the subfault never slips, the model's mean rake"},
          {"coordinates", on_plane}}});
    // time, moment_rate and the subfault positions come only from the fault quantities, so they
    // are written only when those are given.
    if (fault != nullptr) {
        // The time of the window in s, not "s since" a date: the model has
        // none, and cdo would take the window numbers as its time axis
        // whatever this says (they are the dimension's coordinate).
        vars.push_back({"time",
                        {window_dim},
                        "s",
                        "time of the window, sample 1 being at 0",
                        fault->moments.time_s,
                        {{"standard_name", "time"}}});
        vars.push_back({"moment_rate",
                        {window_dim},
                        "N m s-1",
                        "moment rate of the window",
                        fault->moments.moment_rate_nm_s,
                        {{"coordinates", "time"}}});
        // The pointer to member picks which field of each subfault's position fills the plane.
        const auto position = [&](double SubfaultPosition::*member) {
            return plane_of(
                [&](std::int32_t il, std::int32_t iw) { return fault->position(il, iw).*member; });
        };
        vars.push_back({"depth",
                        plane,
                        "km",
                        "depth of the subfault centre",
                        position(&SubfaultPosition::depth_km),
                        {{"standard_name", "depth"}, {"positive", "down"}}});
        vars.push_back({"latitude",
                        plane,
                        "degrees_north",
                        "latitude of the subfault centre (WGS84)",
                        position(&SubfaultPosition::latitude_deg),
                        {{"standard_name", "latitude"}}});
        vars.push_back({"longitude",
                        plane,
                        "degrees_east",
                        "longitude of the subfault centre (WGS84)",
                        position(&SubfaultPosition::longitude_deg),
                        {{"standard_name", "longitude"}}});
    }
    // Every variable and all of its attributes are defined before end_definitions, because the
    // classic format takes no attributes once data has been written.
    for (DoubleVariable& v : vars) {
        v.id = nc.variable(v.name, NC_DOUBLE, v.dims, v.units, v.long_name);
        for (const auto& [name, text] : v.texts) {
            if (!text.empty()) nc.text(v.id, name, text);
        }
        nc.number(v.id, "actual_range", actual_range(v.values));
    }
    nc.text(NC_GLOBAL, "Conventions", "CF-1.8");
    nc.text(NC_GLOBAL, "title", "Slip and rake of a kinematic finite-fault model by time window");
    nc.text(NC_GLOBAL, "source", "rate-inspect, reading the rate file as read-rateA5a does");
    if (fault != nullptr) put_description(nc, model.fault);
    // Leaves define mode. From here on only values are written.
    nc.end_definitions();

    // The coordinate variables receive the same 1-based numbers as the tables, which the reader's
    // window, w and l indices use.
    nc.put(window_var, one_to(model.windows()));
    nc.put(w_var, one_to(shape.nw));
    nc.put(l_var, one_to(shape.nl));
    for (const DoubleVariable& v : vars)
        nc.put(v.id, v.values.data());
    // Until the file is closed it is not complete, so the scratch file is copied to the sink only
    // after make_dataset has returned.
    nc.close();
}

}  // namespace

// A Failure becomes a failed outcome carrying the library's reason. A failed copy becomes failed
// with the system error when there is one, and refused otherwise.
Outcome write_netcdf(const KinematicModel& model, const FaultQuantities* fault, ByteSink& sink) {
    ScratchFile scratch;
    if (!scratch.made()) {
        return Outcome::failed(std::string("no room for the file: ") +
                               std::strerror(scratch.error()));
    }
    try {
        make_dataset(model, fault, scratch.path());
    } catch (const Failure& failure) {
        return Outcome::failed(failure.reason);
    }
    if (!scratch.copy_to(sink)) {
        return scratch.error() != 0 ? Outcome::failed(std::strerror(scratch.error()))
                                    : Outcome::refused();
    }
    return Outcome::done();
}

}  // namespace rate::inspect
