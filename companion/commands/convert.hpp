#pragma once
// rate-inspect convert [FILE] [-o OUT] [--grid ROWSxCOLUMNS]: the converter's
// tables of FILE, byte for byte what read-rateA5a writes, for a grid of any
// shape.

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "commands/common_options.hpp"

namespace rate::inspect {

struct ConvertOptions {
    static constexpr const char* name = "convert";
    static constexpr const char* description =
        "write the converter's slip and rake tables of FILE to OUT, byte for byte\n"
        "what read-rateA5a writes, for a grid of any shape; OUT is replaced only\n"
        "once complete";

    InputOptions input;
    std::string output = "rateA-out5.csv";

    friend bool operator==(const ConvertOptions&, const ConvertOptions&) = default;
};

void declare(CLI::App& command, ConvertOptions& options);
// A usage error's message, or nothing.
std::optional<std::string> settle(ConvertOptions& options, const CLI::App& command);
int run(ConvertOptions options);

}  // namespace rate::inspect
