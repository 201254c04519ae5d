// Tests that draw text leave cairo's and fontconfig's caches behind at exit,
// which LeakSanitizer reports; both libraries offer to release them, which
// keeps leak checking on for everything else.

#include <gtest/gtest.h>

#include "figures/figure_canvas.hpp"

namespace {

class FontCleanup : public ::testing::Environment {
public:
    void TearDown() override { rate::inspect::release_font_caches(); }
};

// gtest owns the environment once it is added.
[[maybe_unused]] ::testing::Environment* const cleanup =
    ::testing::AddGlobalTestEnvironment(new FontCleanup);

}  // namespace
