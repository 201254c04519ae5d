#pragma once
// rate-inspect's pictures: snapshots, final-slip and moment-rate. What the
// fault description lacks is told before the rate file is read (bad usage,
// exit 2); then the model's picture goes to OUT through a ReplacedFile, whole
// or not at all.
//
// What a description lends a picture, and what happens without it:
//
//     positions (geometry, hypocentre)   axes in km, depth, strike, the star;
//                                        without: W and L numbers, and a note
//     times (sample interval)            panels' times, onset contours;
//                                        without: neither, and a note
//     moment and times                   moment-rate cannot do without: exit 2
//
// A note is the description's own message and what the picture leaves out,
// one line on standard error; the run still succeeds.

#include <functional>
#include <optional>
#include <rate/grid.hpp>

#include "commands/arguments.hpp"
#include "model/fault_description.hpp"

namespace rate::inspect {

// `description` is --fault's, already checked against the grid; `load` reads
// the rate file, or says why not and gives nothing.
int draw_picture(const Options& options, const std::optional<FaultDescription>& description,
                 const std::function<std::optional<Grid>()>& load);

}  // namespace rate::inspect
