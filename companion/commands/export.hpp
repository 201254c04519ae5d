#pragma once
// rate-inspect export [FILE] --format csv|netcdf|srf|fsp [-o OUT]
//                     [--fault F.toml] [--grid ROWSxCOLUMNS]
//                     [--input-format rate|fsp|srf|netcdf]
//                     [--for READER | --one-component --srf-version 1.0|2.0 --no-plane]:
// the model for other programs.

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "commands/common_options.hpp"
#include "exports/srf_export.hpp"

namespace rate::inspect {

enum class ExportFormat { csv, netcdf, srf, fsp };

struct ExportOptions {
    static constexpr const char* name = "export";
    static constexpr const char* description =
        "write FILE's model for other programs, through a temporary file that\n"
        "replaces OUT only once complete: csv, tidy, a row per window and\n"
        "subfault, every number in full (pandas); netcdf, CF-1.8 (xarray); srf,\n"
        "SRF point sources (SeisSol, instaseis; --for); fsp, the finite-source\n"
        "database's text format. FILE may be a rate file, FSP, SRF or NetCDF;\n"
        "from a rate file srf and fsp need --fault, and csv and netcdf gain\n"
        "positions, times and moments with it";

    InputOptions input;
    ExportFormat format = ExportFormat::csv;
    // Empty until settled: FILE's stem with the format's extension.
    std::string output;
    SrfLayout srf;

    friend bool operator==(const ExportOptions&, const ExportOptions&) = default;
};

void declare(CLI::App& command, ExportOptions& options);
std::optional<std::string> settle(ExportOptions& options, const CLI::App& command);
int run(ExportOptions options);

}  // namespace rate::inspect
