#pragma once
// The SRF 2.0 export (Standard Rupture Format, R. Graves, 2014): the model
// as point sources, one per subfault, for SeisSol, SW4, the SCEC broadband
// platform and instaseis. Blank-separated, lines end in LF:
//
//     2.0
//     PLANE 1
//     ELON ELAT NSTK NDIP LEN WID     the top edge's middle (deg); columns,
//                                     rows; km
//     STK DIP DTOP SHYP DHYP          deg, deg, km to the top edge; the
//                                     hypocentre along strike from the top
//                                     centre and down dip from the top (km)
//     POINTS NP                       rows x columns: along strike fastest,
//                                     row W1 first
//     LON LAT DEP STK DIP AREA TINIT DT VS DEN     per point: its centre
//                                     (deg, deg, km), deg, deg, cm2, s, s,
//                                     cm/s, g/cm3
//     RAKE SLIP1 NT1 SLIP2 NT2 SLIP3 NT3           deg, cm, count, ...
//     SR1, six to a line, then SR2 from a new line (cm/s)
//
// The bundled example's first point, which never slips:
//
//     142.83887090275314 37.81209594576945 2.399637355816999 312 16 4e+10 1 1 -1 -1
//     35 0 0 0 0 0 0
//
// The series hold one value per window: SR(n) = u(n) * 100 / DT, DT the
// sample interval and TINIT the time of window 1, so that SR(n) * DT is the
// window's slip in cm and sum(SR) * DT = SLIP. The values keep their signs:
// a component that slips back in some windows and forward in others has a
// series of both signs and SLIP its net slip. Writing magnitudes instead
// would break sum(SR) * DT = SLIP or make SLIP the distance travelled; then
// sqrt(SLIP1^2 + SLIP2^2) would no longer be the final slip, nor
// mu * AREA * it the moment of the final slip. NT is 0 when every value of
// a series is zero, and u3 is always empty.
//
// Two components, as the rate file holds them: RAKE 35, u1 the 35-degree
// component and u2 the 125-degree one (SLIP1 = 100 U35, SLIP2 = 100 U125,
// either of which may be negative). One component, for the readers that
// keep u1 only: RAKE the point's final rake, SLIP1 its final slip (never
// negative), the series the window slips projected on that rake, which
// add up to it; u2 empty. A window that slipped against the final rake
// gives a negative value, and what the windows slipped across it, which
// adds up to zero, is left out.
//
// VS and DEN come from the description's profiles at the point's depth,
// VS from km/s to cm/s; -1 where the description has none. There are no
// comment lines: the format allows them after the version line, but strict
// readers look for PLANE right there.
//
// Two more variants of the layout, both within the format's definition,
// for readers that take nothing else:
//
//     version 1.0   the version line reads 1.0 and a point's first line
//                   stops after DT (8 values: no VS, no DEN), which is all
//                   version 1.0 defines there; instaseis unpacks exactly 8
//     no PLANE      the header block is optional; without it POINTS follows
//                   the version line. SeisSol's rconv skips only the first
//                   line of each plane's two and then fails on the second

#include <rate/byte_sink.hpp>

#include "model/fault_quantities.hpp"
#include "model/kinematic_model.hpp"
#include "model/outcome.hpp"

namespace rate::inspect {

enum class SrfSlip {
    two_components,  // u1 along 35 degrees, u2 along 125, as read
    one_component,   // u1 along each point's final rake
};

enum class SrfVersion {
    v1_0,  // 8 values on a point's first line
    v2_0,  // 10: VS and DEN after DT
};

struct SrfLayout {
    SrfSlip slip = SrfSlip::two_components;
    SrfVersion version = SrfVersion::v2_0;
    bool plane = true;  // the PLANE header block

    friend bool operator==(const SrfLayout&, const SrfLayout&) = default;
};

// `fault` from fault_quantities(), whose needs cover all this reads.
Outcome write_srf(const KinematicModel& model, const FaultQuantities& fault,
                  const SrfLayout& layout, ByteSink& sink);

}  // namespace rate::inspect
