// Tests that draw text leave cairo's and fontconfig's caches behind at exit,
// which LeakSanitizer reports; both libraries offer to release them, which
// keeps leak checking on for everything else.

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace {

class FontCleanup : public ::testing::Environment {
public:
    void TearDown() override {
        cairo_debug_reset_static_data();
        FcFini();
    }
};

// gtest owns the environment once it is added.
[[maybe_unused]] ::testing::Environment* const cleanup =
    ::testing::AddGlobalTestEnvironment(new FontCleanup);

}  // namespace
