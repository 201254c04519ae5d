/*
 * Turns a ReadFailure into the operation and reason texts of a fatal report; none gives empty text
 * for both.
 */
#include <cstring>
#include <rate/read_failure.hpp>

namespace rate {

namespace {
// The reason shared by the three malformed-number failures.
constexpr std::string_view incomprehensible = "incomprehensible list input";
constexpr std::string_view end_of_file = "end of file";
}  // namespace

// A read error shares the operation "list in" with end of file inside a list read; only the reason
// tells them apart.
std::string_view failure_operation(ReadFailure failure) noexcept {
    switch (failure) {
        case ReadFailure::none:
            return {};
        case ReadFailure::list_in_end_of_file:
            return "list in";
        case ReadFailure::read_start_end_of_file:
            return "read start";
        case ReadFailure::invalid_number:
            return "invalid number";
        case ReadFailure::bad_repetition_count:
            return "bad repetition count";
        case ReadFailure::exponent_field:
            return "exponent field";
        case ReadFailure::read_error:
            return "list in";
    }
    return {};
}

// Only read_error uses `system_error`, as the errno value passed to strerror.
std::string_view failure_reason(ReadFailure failure, int system_error) noexcept {
    switch (failure) {
        case ReadFailure::none:
            return {};
        case ReadFailure::list_in_end_of_file:
        case ReadFailure::read_start_end_of_file:
            return end_of_file;
        case ReadFailure::invalid_number:
        case ReadFailure::bad_repetition_count:
        case ReadFailure::exponent_field:
            return incomprehensible;
        case ReadFailure::read_error:
            return std::strerror(system_error);
    }
    return {};
}

}  // namespace rate
