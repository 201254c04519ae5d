#pragma once
// Small FSP and SRF files written from the formats' definitions
// (/work/shared/formats.md's skeleton, SRF 1.0 and 2.0), not by our own
// writers, each variant a switch. Both hold one fault of 2 rows by 3
// columns: strike 90, dip 30, subfaults 2 km x 2 km, the top edge 1.5 km
// down (row centres at 2 and 3 km), the hypocentre the centre of W2 L2 at
// 10 N, 20 E; coordinates come from positions.hpp.
//
// FSP, two windows 0.5 s apart (SHF), the final SLIP and RAKE of each
// subfault its windows summed:
//
//     W1 L1  TW1 1 @ 80                    W2 L1  TW1 2 @ 80, TW2 1 @ 170
//     W1 L2  TW1 0.5 @ 90, TW2 0.5 @ 90    W2 L2  TW1 3 @ 80
//     W1 L3  nothing                       W2 L3  TW2 1 @ -100
//
// and a velocity block of two layers, tops 0 and 3 km (Vs 3 and 3.5 km/s,
// density 2.5 and 2.8 g/cm3: rigidity 2.25e10 for W1, 3.43e10 for W2, whose
// centre lies on the boundary); header Mo 2e17 N m and Mw 5.5, where the
// file's own windows give M0 = 4e6 m2 (2.25e10 * 2 + 3.43e10 * 7) =
// 1.1404e18.
//
// SRF, DT 0.5 s, each point's series from its TINIT; point W2 L2 starts
// between two samples:
//
//     W1 L1  RAKE 80,  TINIT 1.0, SR1 100 100          (slip 0.5 m in windows 2, 3)
//     W1 L2  RAKE 90,  TINIT 1.5, SR1 100, SR2 -50     (window 3: u1 0.5, u2 -0.25)
//     W1 L3  no slip
//     W2 L1  RAKE 70,  TINIT 0.5, SR1 100 100 100      (windows 1 to 3, the first to slip)
//     W2 L2  RAKE 80,  TINIT 0.75, SR1 200             (1 m, half in window 1, half in 2)
//     W2 L3  RAKE -100, TINIT 2.0, SR1 100             (window 4)
//
// VS and DEN as the FSP's layers (2.0 only), AREA 4e10 cm2.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/fault_geometry.hpp"
#include "read/model_read.hpp"

namespace rate::testing {

inspect::FaultGeometry fixture_geometry();
inspect::HypocentreLocation fixture_hypocentre();

struct FspVariant {
    bool hypz_lower = false;   // "Hypz" rather than "HypZ"
    bool rake_word = false;    // "rakeTWn" rather than "rkTWn"
    bool x_north = false;      // "X==NS Y==EW"
    bool top_centre = false;   // coordinates of the top edge's middle, as the remarks say
    bool hyp_unknown = false;  // HypX and HypZ 999
    bool htop_unknown = false;
    enum class Rock { layers, shear_modulus, none } rock = Rock::layers;
    // Two windows; or one, TRUP and RISE with `svf`; or static SLIP alone.
    enum class Windows { two, rise, fixed } windows = Windows::two;
    std::string svf = "triangular";
};
std::string fsp_fixture(const FspVariant& variant);

struct SrfVariant {
    bool version_1 = false;  // 1.0: no VS, DEN
    enum class Plane { two_lines, one_line, none } plane = Plane::two_lines;
};
std::string srf_fixture(const SrfVariant& variant);

// What the readers' results have in common to check.
//
// "LINE:COLUMN: message", for a failure's text.
std::string where_and_why(const inspect::ReadProblem& problem);
// The model read; a failure naming the problem where there is none.
inspect::KinematicModel model_or_failure(inspect::ModelRead read);
// `text` with its first `find` replaced by `put`; a failure, and `text` as
// it was, where it holds none.
std::string with_replaced(std::string text, std::string_view find, std::string_view put);
// That the reading was refused at `line`, `column` with `message`.
void expect_problem(const inspect::ModelRead& read, std::int64_t line, std::int64_t column,
                    const std::string& message);

}  // namespace rate::testing
