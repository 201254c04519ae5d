#pragma once
// Why a free-format read failed, one kind per fatal report the reader can
// raise, and the report's first line for each.

#include <cstdint>
#include <string_view>

namespace rate {

enum class ReadFailure : unsigned char {
    none,
    // The input ended while a step still needed a value.
    list_in_end_of_file,
    // A step began after an earlier read had already met the end of the input.
    read_start_end_of_file,
    // An item with no digit in its mantissa that is not a null value.
    invalid_number,
    // A repeat count that is missing, zero, signed with a minus or longer than
    // 40 significant digits.
    bad_repetition_count,
    // An exponent letter or sign with no digit after it, or an exponent
    // above 99,999,999.
    exponent_field,
    // The platform failed a read; its errno value comes with the failure.
    read_error,
};

// 1-based line and column of a byte of the input.
struct TextPosition {
    std::int64_t line;
    std::int64_t column;
};

// The operation named in the report: "list in", "read start", ...
std::string_view failure_operation(ReadFailure failure) noexcept;
// The reason after the colon; a read error's reason is the platform's text
// for `system_error`.
std::string_view failure_reason(ReadFailure failure, int system_error) noexcept;

}  // namespace rate
