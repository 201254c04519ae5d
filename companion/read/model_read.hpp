#pragma once
// What reading a model file gives: the model, or where and why the file is
// not one, in the form of a compiler's diagnostic,
//
//     model.fsp:12:18: expected a number for Dx (km), got 'two'
//
// and what the file says besides the model: the moment and magnitude its
// header states (papers compute them with rigidities of their own), and
// notes on how it was read (the variants found, what was assumed).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/kinematic_model.hpp"

namespace rate::inspect {

// The formats a model is read from.
enum class ModelFormat { rate, fsp, srf, netcdf };

struct ReadProblem {
    std::int64_t line = 0;    // 1-based; 0 where the file has no lines (NetCDF)
    std::int64_t column = 0;  // 1-based
    std::string message;      // "expected ...", without the place
};

struct FileFacts {
    ModelFormat format = ModelFormat::rate;
    std::string layout;  // "FSP, 3 time windows", "SRF 2.0, PLANE 1"
    std::optional<double> header_moment_nm;
    std::optional<double> header_mw;
    std::vector<std::string> notes;
    // The file names no hypocentre; the reader took the first point to slip.
    bool hypocentre_guessed = false;
};

struct ModelRead {
    std::optional<KinematicModel> model;
    std::optional<ReadProblem> problem;  // set exactly when model is not
    FileFacts facts;
};

// "FILE:LINE:COLUMN: message", or "FILE: message" without a line.
std::string problem_text(const std::string& path, const ReadProblem& problem);

}  // namespace rate::inspect
