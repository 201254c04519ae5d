#pragma once
// What became of a product (an export, a picture, a table): written whole,
// or why not. Every product returns one, and one delivery reports it.
//
//     Outcome::done()                         written
//     Outcome::failed("NetCDF: out of memory")  not, and why
//     Outcome::refused()                      the sink took no more bytes:
//                                             the sink knows why

#include <string>
#include <utility>

namespace rate::inspect {

class Outcome {
public:
    [[nodiscard]] static Outcome done() { return Outcome(true, {}); }
    [[nodiscard]] static Outcome failed(std::string why) { return Outcome(false, std::move(why)); }
    [[nodiscard]] static Outcome refused() { return failed("the output took no more bytes"); }
    // Done when `written`, refused otherwise.
    [[nodiscard]] static Outcome of(bool written) { return written ? done() : refused(); }

    [[nodiscard]] bool ok() const noexcept { return ok_; }
    [[nodiscard]] const std::string& why() const noexcept { return why_; }

private:
    Outcome(bool ok, std::string why) : ok_(ok), why_(std::move(why)) {}
    bool ok_;
    std::string why_;
};

}  // namespace rate::inspect
