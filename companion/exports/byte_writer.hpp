#pragma once
// Where an export's or a picture's bytes go: a file written through a temporary
// one, standard output, a string in a test. Called with consecutive pieces of the output;
// false when the bytes could not be written, and the export stops there.

#include <functional>
#include <string_view>

namespace rate::inspect {

using ByteWriter = std::function<bool(std::string_view bytes)>;

}  // namespace rate::inspect
