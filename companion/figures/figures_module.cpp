/*
 * Fills the FiguresModule function table that the commands reach through the exported C entry
 * point, so cairo loads only with this shared library. Each entry turns the model, the fault
 * description, the user's choices and the style into a picture's input and hands it on. Drawing
 * entries go to that picture's writer; check lays the picture out without drawing and reports
 * layout_outcome. The table is a constexpr object with static storage, so the returned pointer
 * stays valid while the library is loaded.
 */
#include "figures/figures_module.hpp"

#include "figures/compare_figure.hpp"
#include "figures/figure_canvas.hpp"
#include "figures/figure_surface.hpp"
#include "figures/picture_inputs.hpp"
#include "figures/rupture_player.hpp"

namespace rate::inspect {

namespace {

// Works for any layout type that has refusal and page members.
template <class Layout>
Outcome of_layout(const Layout& layout, const PrintSize& print, FigureFormat format) {
    return layout_outcome(layout.refusal, layout.page, print, format);
}

Outcome check(Picture picture, const KinematicModel& model, const PictureFault& fault,
              const PictureChoices& choices, const PictureStyle& style, FigureFormat format) {
    // Built once from the style and used by whichever layout is checked.
    const PrintSize print = print_size(style);
    switch (picture) {
        case Picture::snapshots:
            return of_layout(snapshots_layout(snapshots_input(model, fault, choices, style)), print,
                             format);
        case Picture::final_slip:
            return of_layout(
                final_slip_layout(final_slip_input(model, fault, choices.final_max_m, style)),
                print, format);
        case Picture::moment_rate:
            return of_layout(moment_rate_layout(moment_rate_input(model, fault, style)), print,
                             format);
    }
    // Reached only for a Picture value that matches no case.
    return Outcome::failed("no such picture");
}

Outcome draw(Picture picture, const KinematicModel& model, const PictureFault& fault,
             const PictureChoices& choices, const PictureStyle& style, FigureFormat format,
             ByteSink& sink) {
    switch (picture) {
        case Picture::snapshots:
            return write_snapshots_figure(snapshots_input(model, fault, choices, style), format,
                                          sink);
        case Picture::final_slip:
            return write_final_slip_figure(
                final_slip_input(model, fault, choices.final_max_m, style), format, sink);
        case Picture::moment_rate:
            return write_moment_rate_figure(moment_rate_input(model, fault, style), format, sink);
    }
    // Reached only for a Picture value that matches no case.
    return Outcome::failed("no such picture");
}

Outcome animate(const KinematicModel& model, const PictureFault& fault,
                const PictureChoices& choices, const PictureStyle& style, AnimationFormat format,
                ByteSink& sink) {
    return write_rupture_animation(animation_input(model, fault, choices, style), format, sink);
}

Outcome player(const KinematicModel& model, const PictureFault& fault,
               const PictureChoices& choices, const PictureStyle& style, Player& out) {
    return write_rupture_player(animation_input(model, fault, choices, style), out);
}

// Built from the same moment_rate_input call as draw makes, so the marks match the drawn
// moment-rate picture.
CurveMarks curve_marks(const KinematicModel& model, const PictureFault& fault,
                       const PictureStyle& style) {
    return moment_rate_marks(moment_rate_input(model, fault, style));
}

Outcome draw_comparison(ComparePicture picture, const KinematicModel& a, const PictureFault& fa,
                        const KinematicModel& b, const PictureFault& fb, const PictureStyle& style,
                        FigureFormat format, ByteSink& sink) {
    // Both comparison pictures are built from this one combined input.
    const CompareInput input = compare_input(a, fa, b, fb, style);
    switch (picture) {
        case ComparePicture::moment_rate:
            return write_compare_moment_rate(input, format, sink);
        case ComparePicture::final_slip:
            return write_compare_maps(input, format, sink);
    }
    // Reached only for a ComparePicture value that matches no case.
    return Outcome::failed("no such picture");
}

void release() {
    release_font_caches();
}

// The initialization is positional: the order must match FiguresModule's members, so release fills
// release_font_caches.
constexpr FiguresModule module{check, draw, animate, player, curve_marks, draw_comparison, release};

}  // namespace

}  // namespace rate::inspect

// extern "C" keeps the name unmangled, so the loader can find it by figures_module_entry.
const rate::inspect::FiguresModule* rate_inspect_figures() {
    return &rate::inspect::module;
}
