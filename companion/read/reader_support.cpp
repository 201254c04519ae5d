/*
 * Helpers the exchange-format readers share. refuse throws a Refusal carrying a place, which
 * read_guarded turns into the result's problem. hypocentre_at and origin_of convert between points
 * of the plane and a hypocentre subfault's coordinates through plane_position. profile_from_tops
 * and set_rock_from_layers turn per-layer values into depth profiles.
 */
#include "read/reader_support.hpp"

#include <GeographicLib/Geodesic.hpp>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "model/positions.hpp"
#include "model/text_format.hpp"

namespace rate::inspect {

void refuse(const Token& where, std::string message) {
    // The token's line and column become the problem's place.
    throw Refusal{{where.line, where.column, std::move(message)}};
}

void refuse(std::string message) {
    throw Refusal{{0, 0, std::move(message)}};
}

std::string quoted(const Token& word) {
    // The precision argument bounds the print to the token's length, since a string_view need not
    // end at a NUL.
    return format("'%.*s'", static_cast<int>(word.text.size()), word.text.data());
}

HypocentreLocation hypocentre_at(const FaultGeometry& g, double along_km, double down_km,
                                 double latitude_deg, double longitude_deg) {
    const auto index = [](double at, double size, std::int32_t count) {
        const double cell = std::floor(at / size);
        // Clamping puts points beyond the plane, or on its far edge, into the edge subfault. For
        // example, 7 km down 3 rows of 2 km gives floor 3.5 = 3, clamped to 2, so w = 3.
        return static_cast<std::int32_t>(std::clamp(cell, 0.0, count - 1.0)) + 1;
    };
    const std::int32_t l = index(along_km, g.subfault_length_km, g.grid.nl);
    const std::int32_t w = index(down_km, g.subfault_width_km, g.grid.nw);
    const double to_centre_along = (l - 0.5) * g.subfault_length_km - along_km;
    const double to_centre_down = (w - 0.5) * g.subfault_width_km - down_km;
    // A point that already sits at a centre keeps its own coordinates, with no trip through
    // plane_position.
    if (to_centre_along == 0.0 && to_centre_down == 0.0) return {w, l, latitude_deg, longitude_deg};
    // plane_position measures from the centre of the subfault it is handed;
    // only its latitude and longitude are wanted here.
    const SubfaultPosition centre =
        plane_position(g, {w, l, latitude_deg, longitude_deg}, to_centre_along, to_centre_down);
    return {w, l, centre.latitude_deg, centre.longitude_deg};
}

HypocentreLocation origin_of(const FaultGeometry& g, double latitude_deg, double longitude_deg,
                             double along_km, double down_km) {
    const GeographicLib::Geodesic& earth = GeographicLib::Geodesic::WGS84();
    // First guess: straight back; then move by what the way there misses.
    const SubfaultPosition back =
        plane_position(g, {1, 1, latitude_deg, longitude_deg}, -along_km, -down_km);
    // The returned subfault stays (1, 1); only the latitude and longitude are refined.
    HypocentreLocation origin{1, 1, back.latitude_deg, back.longitude_deg};
    // At most eight corrections are made. Each moves the origin by the remaining miss, along the
    // azimuth found at the far end, and the loop stops once the miss is under 1e-9 m.
    for (int i = 0; i < 8; ++i) {
        const SubfaultPosition there = plane_position(g, origin, along_km, down_km);
        double miss_m = 0.0;
        double azimuth_there = 0.0;
        double azimuth_target = 0.0;
        earth.Inverse(there.latitude_deg, there.longitude_deg, latitude_deg, longitude_deg, miss_m,
                      azimuth_there, azimuth_target);
        if (miss_m < 1e-9) break;
        earth.Direct(origin.latitude_deg, origin.longitude_deg, azimuth_there, miss_m,
                     origin.latitude_deg, origin.longitude_deg);
    }
    return origin;
}

DepthProfile profile_from_tops(const std::vector<double>& tops_km,
                               const std::vector<double>& values) {
    // One value is uniform whatever the tops. Otherwise tops_km must hold at least as many entries
    // as values.
    if (values.size() == 1) return DepthProfile::uniform(values.front());
    std::vector<DepthLayer> layers;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Just above the next top, so that the top itself falls below.
        const double bottom =
            i + 1 < values.size()
                ? std::nextafter(tops_km[i + 1], -std::numeric_limits<double>::infinity())
                : std::numeric_limits<double>::infinity();
        // Only bottoms are stored, and tops_km[0] never enters, so depths above the first top take
        // values[0].
        layers.push_back({bottom, values[i]});
    }
    return DepthProfile::layered(std::move(layers));
}

void set_rock_from_layers(FaultDescription& d, const std::vector<double>& tops_km,
                          const std::vector<double>& rigidity_pa,
                          const std::vector<double>& vs_km_s,
                          const std::vector<double>& density_g_cm3, bool uniform_when_equal) {
    const auto profile = [&](const std::vector<double>& values) {
        // This is decided per property: equal rigidities with varying Vs give a uniform rigidity
        // and a layered Vs.
        const bool one =
            uniform_when_equal && std::all_of(values.begin(), values.end(),
                                              [&](double v) { return v == values.front(); });
        return one ? DepthProfile::uniform(values.front()) : profile_from_tops(tops_km, values);
    };
    d.rigidity_pa = profile(rigidity_pa);
    d.vs_km_s = profile(vs_km_s);
    d.density_g_cm3 = profile(density_g_cm3);
}

}  // namespace rate::inspect
