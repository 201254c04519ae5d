#pragma once
// What the readers of the exchange formats share: refusing at a place, the
// hypocentre's subfault from a point of the plane, and rock by layer tops.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/depth_profile.hpp"
#include "model/fault_description.hpp"
#include "model/fault_geometry.hpp"
#include "read/model_read.hpp"
#include "read/text_scan.hpp"

namespace rate::inspect {

// Unwinds a reader to its entry, which turns it into ModelRead::problem.
struct Refusal {
    ReadProblem problem;
};
[[noreturn]] void refuse(const Token& where, std::string message);
// For a file without lines (NetCDF): line and column 0.
[[noreturn]] void refuse(std::string message);

// A reader's entry: the model `read_model(facts)` gives, or the problem it
// was refused with, the notes then dropped as they describe no model.
template <class ReadModel>
ModelRead read_guarded(ModelFormat format, ReadModel&& read_model) {
    ModelRead read;
    read.facts.format = format;
    try {
        read.model = std::forward<ReadModel>(read_model)(read.facts);
    } catch (const Refusal& refusal) {
        read.problem = refusal.problem;
        read.facts.notes.clear();
    }
    return read;
}

// 'word' for a message; through printf, which ends the word at a NUL as
// the messages always have.
std::string quoted(const Token& word);

// The subfault holding a point of the plane `along_km` along strike from
// the top-left corner and `down_km` down dip from the top edge (the edges
// belong to the subfaults inside), and the latitude and longitude of its
// centre, the point itself lying at `latitude_deg`, `longitude_deg`.
//
//     3 columns of 2 km, the point 3.0 km along   -> l = 2, its centre 0 km away
//     the point 4.5 km along                      -> l = 3, its centre 0.5 km back
HypocentreLocation hypocentre_at(const FaultGeometry& geometry, double along_km, double down_km,
                                 double latitude_deg, double longitude_deg);

// The point from which plane_position() `along_km` and `down_km` away lands
// on `latitude_deg`, `longitude_deg`: the hypocentre of a file that places
// another point of the plane (SRF's top centre). Positions are measured
// from the hypocentre, along azimuths taken there, so the way back is not
// the way there reversed; it is found to well below a micrometre.
HypocentreLocation origin_of(const FaultGeometry& geometry, double latitude_deg,
                             double longitude_deg, double along_km, double down_km);

// A property given by layers, each from its top down to the next one's top,
// as the exchange formats list them: a depth on a boundary belongs to the
// layer below it, the first layer reaches up and the last down without
// limit. The tops strictly increase.
//
//     tops 0, 5 km; values 2e10, 3e10   ->   4.9 km: 2e10   5 km: 3e10
DepthProfile profile_from_tops(const std::vector<double>& tops_km,
                               const std::vector<double>& values);

// The description's rigidity, shear speed and density, each by the layers
// at `tops_km`. With `uniform_when_equal`, a property the same in every
// layer is one value: a file that repeats it per row means no layering.
void set_rock_from_layers(FaultDescription& description, const std::vector<double>& tops_km,
                          const std::vector<double>& rigidity_pa,
                          const std::vector<double>& vs_km_s,
                          const std::vector<double>& density_g_cm3, bool uniform_when_equal);

}  // namespace rate::inspect
