/*
 * Runs a product against a ReplacedFile and turns each failure, at open, during writing or at
 * commit, into one message and exit status 1.
 */
#include "commands/delivery.hpp"

#include <cstdio>

#include "commands/common_options.hpp"

namespace rate::inspect {

int deliver(const std::string& path, const Product& product) {
    ReplacedFile out(path);
    if (!out.open()) {
        report("rate-inspect: " + out.error());
        return exit_bad_input;
    }
    const Outcome outcome = product(out);
    if (out.failed() || !outcome.ok()) {
        // The output's own failure says more than the product's.
        const std::string why =
            out.failed() ? out.error() : "cannot write " + out.name() + ": " + outcome.why();
        // abort leaves the file at path as it was before.
        out.abort();
        report("rate-inspect: " + why);
        return exit_bad_input;
    }
    // A product that completed can still fail at commit.
    if (!out.commit()) {
        report("rate-inspect: " + out.error());
        return exit_bad_input;
    }
    return 0;
}

int deliver_text(const std::string& path, const std::string& text) {
    // Outcome::of turns the result of write into the product's outcome.
    return deliver(path, [&](ReplacedFile& out) { return Outcome::of(out.write(text)); });
}

void report(std::string_view message) {
    if (message.empty()) return;
    std::fwrite(message.data(), 1, message.size(), stderr);
    if (message.back() != '\n') std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace rate::inspect
