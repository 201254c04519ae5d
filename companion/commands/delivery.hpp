#pragma once
// The one way out of rate-inspect: every product (tables, exports, pictures,
// the text of check and summary) is a function that writes to the output it
// is handed and says what became of it; deliver() opens the output, runs the
// product, commits the output or leaves it as it was, and reports a failure.
// Every message to standard error goes through report().
//
//     return deliver(options.output, [&](ReplacedFile& out) {
//         return write_tidy_csv(model, fault, out);
//     });

#include <functional>
#include <rate/replaced_file.hpp>
#include <string>
#include <string_view>

#include "model/outcome.hpp"

namespace rate::inspect {

using Product = std::function<Outcome(ReplacedFile& out)>;

// 0 when `path` ("-": standard output) holds the whole product, else 1 after
// saying why on standard error; the output is then as it was before.
int deliver(const std::string& path, const Product& product);
// Text made already: a summary, an account, a help text.
int deliver_text(const std::string& path, const std::string& text);

// One message on standard error, nothing for an empty one; a line end is
// added when it has none.
void report(std::string_view message);

}  // namespace rate::inspect
