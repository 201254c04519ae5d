#pragma once
// The one path by which every detected failure ends the run.
//
// The report goes to standard error in four lines, for instance
//
//     invalid number: incomprehensible list input
//     apparent state: unit 11 named rateA.dat
//     last format: list io
//     lately reading direct formatted external IO
//
// (the third line only when a transfer has set a format). Then every open
// unit is closed, an output file cut back after its last complete line, and
// the process aborts: a failure never ends with status 0.

#include <cstddef>
#include <string_view>

#include "io_state.hpp"

namespace rate {

// The report's text, without writing it. `out` must hold `report_capacity`
// characters; returns the length.
inline constexpr std::size_t report_capacity = 1024;
std::size_t format_report(char* out, std::string_view operation, std::string_view reason,
                          const IoState& state) noexcept;

[[noreturn]] void fatal(std::string_view operation, std::string_view reason,
                        const IoState& state) noexcept;

// As `fatal`, with the platform's text for a system error number as the reason.
[[noreturn]] void fatal_errno(std::string_view operation, int error_number,
                              const IoState& state) noexcept;

}  // namespace rate
