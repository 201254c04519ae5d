#include "figures/figures_module.hpp"

#include "figures/compare_figure.hpp"
#include "figures/figure_canvas.hpp"
#include "figures/picture_inputs.hpp"

namespace rate::inspect {

namespace {

Outcome draw(Picture picture, const KinematicModel& model, const PictureFault& fault,
             const PictureChoices& choices, FigureFormat format, ByteSink& sink) {
    switch (picture) {
        case Picture::snapshots:
            return write_snapshots_figure(
                snapshots_input(model, fault, choices.windows, choices.window_max_m,
                                choices.final_max_m),
                format, sink);
        case Picture::final_slip:
            return write_final_slip_figure(final_slip_input(model, fault, choices.final_max_m),
                                           format, sink);
        case Picture::moment_rate:
            return write_moment_rate_figure(moment_rate_input(model, fault), format, sink);
    }
    return Outcome::failed("no such picture");
}

Outcome draw_comparison(ComparePicture picture, const KinematicModel& a, const PictureFault& fa,
                        const KinematicModel& b, const PictureFault& fb, FigureFormat format,
                        ByteSink& sink) {
    const CompareInput input = compare_input(a, fa, b, fb);
    switch (picture) {
        case ComparePicture::moment_rate:
            return write_compare_moment_rate(input, format, sink);
        case ComparePicture::final_slip:
            return write_compare_maps(input, format, sink);
    }
    return Outcome::failed("no such picture");
}

void release() {
    release_font_caches();
}

constexpr FiguresModule module{draw, draw_comparison, release};

}  // namespace

}  // namespace rate::inspect

const rate::inspect::FiguresModule* rate_inspect_figures() {
    return &rate::inspect::module;
}
