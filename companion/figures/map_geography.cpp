/*
 * Projects points and the coastlines of a region to Mercator through one GMT session and returns
 * them in cm. project_map runs coast into an in-memory dataset, puts its rows after the asked
 * points, adds the region's north-east corner, and projects everything in a single mapproject
 * call. It then splits the flat result back: the asked points, each coast segment by its recorded
 * size, and the corner as width and height. GMT's messages are gathered in gmt_messages by
 * keep_message and reported only when a step fails.
 */
#include "figures/map_geography.hpp"

#include <gmt.h>

#include <cstdio>
#include <string>

#include "model/text_format.hpp"

namespace rate::inspect {

namespace {

// GMT's flags are enumerators of different enums, or-ed as its API asks.
constexpr unsigned int flags(unsigned int a, unsigned int b) {
    return a | b;
}

// GMT's messages, kept for the one failure that reports them rather than
// written to standard error as they come.
thread_local std::string gmt_messages;

// Passed to GMT_Create_Session as its print function; appends each message to gmt_messages and
// returns 0.
int keep_message(FILE*, const char* message) {
    gmt_messages += message;
    return 0;
}

// One GMT session, ended however the work ends.
class Session {
public:
    // The session is made without exiting on error, as an external caller and without history;
    // api_ is null when creation fails, which project_map checks before any other call.
    Session()
        : api_(GMT_Create_Session("rate-inspect", GMT_PAD_DEFAULT,
                                  GMT_SESSION_NOEXIT | GMT_SESSION_EXTERNAL | GMT_SESSION_NOHISTORY,
                                  keep_message)) {}
    ~Session() {
        if (api_ != nullptr) GMT_Destroy_Session(api_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    [[nodiscard]] void* api() const noexcept { return api_; }

private:
    void* api_;
};

// The gathered messages, with trailing newlines and spaces removed, follow the name of the failing
// step; with no messages, only the step is named.
Outcome gmt_failed(const char* what) {
    std::string words = gmt_messages;
    while (!words.empty() && (words.back() == '\n' || words.back() == ' '))
        words.pop_back();
    return Outcome::failed(std::string("GMT ") + what + (words.empty() ? "" : ": " + words));
}

// A dataset GMT writes to memory, read once it is written.
class OutputFile {
public:
    // ok_ records whether GMT opened the virtual file; only then is it closed on destruction.
    OutputFile(void* api, unsigned int geometry) : api_(api) {
        ok_ = GMT_Open_VirtualFile(api, GMT_IS_DATASET, geometry, flags(GMT_OUT, GMT_IS_REFERENCE),
                                   nullptr, name_) == GMT_NOERROR;
    }
    ~OutputFile() {
        if (ok_) GMT_Close_VirtualFile(api_, name_);
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    [[nodiscard]] bool ok() const noexcept { return ok_; }
    [[nodiscard]] const char* name() const noexcept { return name_; }
    [[nodiscard]] GMT_DATASET* read() {
        return static_cast<GMT_DATASET*>(GMT_Read_VirtualFile(api_, name_));
    }

private:
    void* api_;
    char name_[GMT_VF_LEN] = {};
    bool ok_ = false;
};

std::string region_option(const Region& r) {
    return format("-R%.10g/%.10g/%.10g/%.10g", r.west, r.east, r.south, r.north);
}

}  // namespace

Outcome project_map(const Region& region, double width_cm, const std::vector<GeoPoint>& points,
                    ProjectedMap& out) {
    // Cleared first so a failure reports only this call's messages; the variable is thread_local,
    // so calls on other threads do not mix in.
    gmt_messages.clear();
    Session session;
    void* api = session.api();
    if (api == nullptr) return gmt_failed("cannot start");
    const std::string r = region_option(region);

    // The coastlines as lines, at GMT's choice of resolution for the
    // region, a lower one when that is not installed.
    std::vector<GeoPoint> all = points;
    // The asked points come first in `all`, then each coast segment's rows; coast_sizes keeps each
    // segment's row count so the projected list can be split back in the same order.
    std::vector<std::size_t> coast_sizes;
    {
        OutputFile coast(api, GMT_IS_LINE);
        if (!coast.ok()) return gmt_failed("cannot hold the coastlines");
        // The coast output goes to the virtual file through ->; its rows are copied into `all`
        // before the block ends and closes that file.
        const std::string args = r + " -Da+f -W -M ->" + coast.name();
        if (GMT_Call_Module(api, "coast", GMT_MODULE_CMD, const_cast<char*>(args.c_str())) !=
            GMT_NOERROR)
            return gmt_failed("coast");
        GMT_DATASET* lines = coast.read();
        // A null read leaves no coastline rather than failing.
        if (lines != nullptr) {
            for (std::uint64_t t = 0; t < lines->n_tables; ++t) {
                for (std::uint64_t s = 0; s < lines->table[t]->n_segments; ++s) {
                    const GMT_DATASEGMENT* segment = lines->table[t]->segment[s];
                    for (std::uint64_t i = 0; i < segment->n_rows; ++i)
                        all.push_back({segment->data[0][i], segment->data[1][i]});
                    coast_sizes.push_back(segment->n_rows);
                }
            }
        }
    }
    // The region's north-east corner gives the map's size.
    all.push_back({region.east, region.north});

    // Everything projected in one call.
    std::vector<double> lon(all.size());
    std::vector<double> lat(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        lon[i] = all[i].lon;
        lat[i] = all[i].lat;
    }
    // A container only: GMT_Put_Vector hooks the lon and lat arrays in as its two columns, and
    // both stay alive until mapproject has run.
    std::uint64_t dim[] = {2, all.size()};
    auto* vector = static_cast<GMT_VECTOR*>(GMT_Create_Data(api, GMT_IS_VECTOR, GMT_IS_POINT,
                                                            GMT_CONTAINER_ONLY, dim, nullptr,
                                                            nullptr, 0, 0, nullptr));
    if (vector == nullptr ||
        GMT_Put_Vector(api, vector, 0, GMT_DOUBLE, lon.data()) != GMT_NOERROR ||
        GMT_Put_Vector(api, vector, 1, GMT_DOUBLE, lat.data()) != GMT_NOERROR)
        return gmt_failed("cannot hold the points");
    char input[GMT_VF_LEN] = {};
    if (GMT_Open_VirtualFile(api, flags(GMT_IS_DATASET, GMT_VIA_VECTOR), GMT_IS_POINT,
                             flags(GMT_IN, GMT_IS_REFERENCE), vector, input) != GMT_NOERROR)
        return gmt_failed("cannot hold the points");
    OutputFile projected(api, GMT_IS_POINT);
    const std::string args =
        std::string(input) + " " + r + format(" -JM%.10gc ->", width_cm) + projected.name();
    const int status =
        GMT_Call_Module(api, "mapproject", GMT_MODULE_CMD, const_cast<char*>(args.c_str()));
    // The input virtual file is closed before the status is checked, so it is closed on both
    // outcomes.
    GMT_Close_VirtualFile(api, input);
    if (status != GMT_NOERROR || !projected.ok()) return gmt_failed("mapproject");
    GMT_DATASET* xy = projected.read();
    if (xy == nullptr) return gmt_failed("mapproject");
    std::vector<MapPoint> flat;
    for (std::uint64_t t = 0; t < xy->n_tables; ++t) {
        for (std::uint64_t s = 0; s < xy->table[t]->n_segments; ++s) {
            const GMT_DATASEGMENT* segment = xy->table[t]->segment[s];
            for (std::uint64_t i = 0; i < segment->n_rows; ++i)
                flat.push_back({segment->data[0][i], segment->data[1][i]});
        }
    }
    // The split below needs every point back: with 3 points and coast segments of 4 and 2 rows,
    // flat has 10 entries, the points at 0 to 3, the coast at 3 to 7 and 7 to 9, and the corner at
    // 9.
    if (flat.size() != all.size()) return gmt_failed("mapproject lost points");

    // `out` is reset only here, so any failure above leaves it as it was; the corner's projection
    // is the map's width and height.
    out = {};
    out.width = flat.back().x;
    out.height = flat.back().y;
    out.points.assign(flat.begin(), flat.begin() + static_cast<std::ptrdiff_t>(points.size()));
    std::size_t at = points.size();
    for (std::size_t n : coast_sizes) {
        out.coast.emplace_back(flat.begin() + static_cast<std::ptrdiff_t>(at),
                               flat.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    }
    return Outcome::done();
}

}  // namespace rate::inspect
