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
//     142.83887090275314 37.81209594576945 2.399637355816999 312 16 4e+10 0 1 -1 -1
//     35 0 0 0 0 0 0
//
// A point's series start at its rupture time and end at its last window
// with slip. TINIT is the time of its first window with slip in either
// component (window_time_s: n * DT after the start), SR(1) is that window's
// value and SR(k) the value of the window k - 1 later: SR = u * 100 / DT,
// so that SR * DT is the window's slip in cm and sum(SR) * DT = SLIP. Each
// component ends at its own last window with slip; one without slip has
// NT = 0, and a point that never slips has NT1 = NT2 = 0 and TINIT the
// model's start (it has no onset). A window without slip between two with
// slip is a 0 in the series.
//
//     u1 of windows 1..5 (m): 0, 0, 0.5, 0, 1.5; u2 none; DT 1 s
//         -> TINIT 3, SLIP1 200, NT1 3, SR1 50 0 150, NT2 0
//
// The values keep their signs: a component that slips back in some
// windows and forward in others has a series of both signs and SLIP its
// net slip. Writing magnitudes instead would break sum(SR) * DT = SLIP or
// make SLIP the distance travelled; then sqrt(SLIP1^2 + SLIP2^2) would no
// longer be the final slip, nor mu * AREA * it the moment of the final slip.
//
// Padded (for SeisSol, which takes sample k at TINIT + k DT and the rate
// as linear between samples, so that the slip it applies is the trapezoid
// DT (sum(SR) - (SR(1) + SR(NT)) / 2)): every series that is not empty
// gains a 0 before its first value and after its last, and TINIT moves one
// DT earlier. The trapezoid of the padded series is sum(SR) * DT again,
// and the first value with slip still falls at the window's time.
//
//     the example above, padded -> TINIT 2, NT1 5, SR1 0 50 0 150 0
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
// VS from km/s to cm/s, the one it lacks derived from its rigidity
// (rock.hpp); -1 where it gives neither. There are no comment lines: the
// format allows them after the version line, but strict readers look for
// PLANE right there.
//
// More layouts, each within the format's definition, for readers that take
// nothing else:
//
//     version 1.0   the version line reads 1.0 and a point's first line
//                   stops after DT (8 values: no VS, no DEN), which is all
//                   version 1.0 defines there; instaseis unpacks exactly 8
//     no PLANE      the header block is optional; without it POINTS follows
//                   the version line
//     PLANE on one  the segment's 11 values on the line after PLANE 1 (the
//       line        format is free-format; SeisSol's FaultPlane reads POINTS
//                   right after that line, and its rconv skips only one
//                   line per segment)

#include <rate/byte_sink.hpp>
#include <string>
#include <vector>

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

enum class SrfPlane {
    two_lines,  // ELON .. WID, then STK .. DHYP, as the definition draws it
    one_line,   // the same 11 values on one line
    none,       // no PLANE block
};

struct SrfLayout {
    SrfSlip slip = SrfSlip::two_components;
    SrfVersion version = SrfVersion::v2_0;
    SrfPlane plane = SrfPlane::two_lines;
    bool padded = false;  // a 0 before and after each series

    friend bool operator==(const SrfLayout&, const SrfLayout&) = default;
};

// The layouts named after the programs whose readers were run on them
// (README.md, "SRF and FSP", says with which version and what they read).
struct SrfTarget {
    const char* name;
    SrfLayout layout;
};
inline constexpr SrfTarget srf_targets[] = {
    // The format as defined: two components, the PLANE block.
    {"generic", {}},
    // rconv (SRF -> NRF): reads both components along RAKE and RAKE + 90,
    // the rigidity as DEN x VS^2, and the series as a linear function of
    // time; after PLANE 1 it skips a single line and stops on the second.
    {"seissol", {.plane = SrfPlane::none, .padded = true}},
    // FaultPlane.init_from_srf (SeisSol's kinematic_models) and
    // MultiFaultPlane.from_srf (rapid-earthquake-dynamics): u1 only, and
    // POINTS right after the PLANE line.
    {"faultplane", {.slip = SrfSlip::one_component, .plane = SrfPlane::one_line}},
    // FiniteSource.from_srf_file: 8 values on a point's first line, u2
    // along RAKE rather than RAKE + 90, and no negative SLIP.
    {"instaseis",
     {.slip = SrfSlip::one_component, .version = SrfVersion::v1_0, .plane = SrfPlane::none}},
};

// `fault` from fault_quantities(), whose needs cover all this reads.
Outcome write_srf(const KinematicModel& model, const FaultQuantities& fault,
                  const SrfLayout& layout, ByteSink& sink);

// What a reader of the file cannot find in it, one line for standard error
// each: the rigidity, where VS and DEN do not give it (version 2.0 only,
// since 1.0 has neither and readers then always use their own).
//
//     fault.toml: vs_km_s, density_g_cm3: missing; SRF's VS and DEN are -1, and readers that
//     take the rigidity as DEN x VS^2 (SeisSol) use their own, not the description's
std::vector<std::string> srf_notes(const KinematicModel& model, const FaultQuantities& fault,
                                   const SrfLayout& layout);

}  // namespace rate::inspect
