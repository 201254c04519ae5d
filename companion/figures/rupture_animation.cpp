/*
 * Writes the chosen windows as one looping animation, GIF or WebP, into a byte sink.
 * write_rupture_animation runs plan first, which lays out every frame once to catch a refusal and
 * to grow one page that holds them all, and only then hands that page to the chosen writer. Each
 * writer asks frame_pixels for one frame at a time and lets its pixels go before the next, and
 * every frame is drawn on the shared page so all come out one size.
 */
#include "figures/rupture_animation.hpp"

#include <gif_lib.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace rate::inspect {

namespace {

struct Frames {
    Page page{0.0, 0.0};  // the largest frame's: every frame is drawn on it
};

// Returns the first frame's refusal, else any PNG size problem of the grown page at the last
// frame's print size; an empty input is refused before anything is laid out. Width and height grow
// separately: layouts of 400 × 300 and 420 × 280 give a page of 420 × 300.
std::optional<std::string> plan(const AnimationInput& input, Frames& frames) {
    if (input.count == 0) return "no window to animate";
    PrintSize print;
    for (std::size_t i = 0; i < input.count; ++i) {
        const FinalSlipInput frame = input.frame(i);
        const FinalSlipLayout layout = final_slip_layout(frame);
        if (layout.refusal) return layout.refusal;
        frames.page.width = std::max(frames.page.width, layout.page.width);
        frames.page.height = std::max(frames.page.height, layout.page.height);
        print = frame.print;
    }
    return png_size_problem(print, frames.page.width, frames.page.height);
}

// The layout is made again here rather than kept from plan, so no frame's layout or pixels outlive
// its turn; drawing on frames.page instead of the layout's own page keeps every frame the size of
// the largest.
Pixels frame_pixels(const AnimationInput& input, const Frames& frames, std::size_t i) {
    const FinalSlipInput frame = input.frame(i);
    const FinalSlipLayout layout = final_slip_layout(frame);
    return render_pixels(
        frames.page, [&](Canvas& canvas) { draw_final_slip(canvas, frame, layout); },
        render_options(frame.print, ""));
}

// With three frames, frames 0 and 1 get frame_ms and frame 2 gets last_frame_ms.
int frame_duration_ms(std::size_t i, std::size_t count) {
    return i + 1 == count ? last_frame_ms : frame_ms;
}

// giflib's write callback: the sink is the user data given to EGifOpen, and answering 0 rather
// than length tells giflib the write failed.
int write_gif_bytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* sink = static_cast<ByteSink*>(gif->UserData);
    return sink->write(std::string_view(reinterpret_cast<const char*>(data),
                                        static_cast<std::size_t>(length)))
               ? length
               : 0;
}

Outcome gif_failed(int error) {
    return Outcome::failed(std::string("GIF: ") + GifErrorString(error));
}

// Each frame is quantised to its own palette of up to 256 colours and written with it as a local
// colour map; the screen descriptor and the looping extension go out only with frame 0, whose size
// the screen takes.
Outcome write_gif(const AnimationInput& input, const Frames& frames, ByteSink& sink) {
    int error = 0;
    GifFileType* gif = EGifOpen(&sink, write_gif_bytes, &error);
    if (gif == nullptr) return gif_failed(error);
    // Closing frees gif, so each return path calls it exactly once; it yields 0, or giflib's error
    // from closing.
    auto close = [&]() {
        int closing = 0;
        return EGifCloseFile(gif, &closing) == GIF_OK ? 0 : closing;
    };
    const std::size_t count = input.count;
    bool ok = true;
    for (std::size_t i = 0; i < count && ok; ++i) {
        const Pixels pixels = frame_pixels(input, frames, i);
        if (pixels.rgb.empty()) {
            close();
            return Outcome::failed("a frame could not be drawn");
        }
        const auto size = pixels.rgb.size();
        // The separate planes GifQuantizeBuffer takes; each cast keeps the low byte, so a
        // 0x00RRGGBB word splits into RR, GG and BB.
        std::vector<GifByteType> red(size), green(size), blue(size), indices(size);
        for (std::size_t p = 0; p < size; ++p) {
            red[p] = static_cast<GifByteType>(pixels.rgb[p] >> 16);
            green[p] = static_cast<GifByteType>(pixels.rgb[p] >> 8);
            blue[p] = static_cast<GifByteType>(pixels.rgb[p]);
        }
        std::array<GifColorType, 256> colours{};
        int colour_count = 256;
        ok = GifQuantizeBuffer(static_cast<unsigned>(pixels.width),
                               static_cast<unsigned>(pixels.height), &colour_count, red.data(),
                               green.data(), blue.data(), indices.data(), colours.data()) == GIF_OK;
        if (!ok) break;
        if (i == 0) {
            EGifSetGifVersion(gif, true);  // 89a: delays and looping
            ok = EGifPutScreenDesc(gif, pixels.width, pixels.height, 8, 0, nullptr) == GIF_OK;
            // Loop for ever (the NETSCAPE2.0 extension, a count of 0).
            static const GifByteType loop[] = {1, 0, 0};
            ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
                 EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
                 EGifPutExtensionBlock(gif, 3, loop) == GIF_OK &&
                 EGifPutExtensionTrailer(gif) == GIF_OK;
        }
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        // 500 ms gives 50 and 2000 ms gives 200; the division drops any remainder under 10 ms.
        control.DelayTime = frame_duration_ms(i, count) / 10;  // hundredths of a second
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        const std::size_t length = EGifGCBToExtension(&control, extension);
        ColorMapObject* map = GifMakeMapObject(256, colours.data());
        ok = ok && map != nullptr &&
             EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
                 GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, pixels.width, pixels.height, false, map) == GIF_OK;
        // indices is row-major, width entries a row; writing stops at the first failed line.
        for (int y = 0; y < pixels.height && ok; ++y) {
            ok = EGifPutLine(gif, indices.data() + static_cast<std::size_t>(y) * pixels.width,
                             pixels.width) == GIF_OK;
        }
        GifFreeMapObject(map);
    }
    // Read before closing, which frees gif; an error inside the loop is reported ahead of one from
    // closing.
    const int last_error = ok ? 0 : gif->Error;
    const int closing = close();
    if (!ok) return gif_failed(last_error);
    if (closing != 0) return gif_failed(closing);
    return Outcome::done();
}

// Frames go into a lossless animation encoder, created at frame 0's size, with start times in
// milliseconds; the assembled file reaches the sink in a single write.
Outcome write_webp(const AnimationInput& input, const Frames& frames, ByteSink& sink) {
    WebPAnimEncoderOptions options;
    WebPConfig config;
    if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config))
        return Outcome::failed("WebP: the library does not match its headers");
    config.lossless = 1;
    config.method = 1;  // quick: frames of flat colour compress well anyway
    std::unique_ptr<WebPAnimEncoder, decltype(&WebPAnimEncoderDelete)> encoder(
        nullptr, WebPAnimEncoderDelete);
    // The next frame's start: with three frames 0, 500 and 1000, and 3000 after the loop.
    int time_ms = 0;
    const std::size_t count = input.count;
    for (std::size_t i = 0; i < count; ++i) {
        const Pixels pixels = frame_pixels(input, frames, i);
        if (pixels.rgb.empty()) return Outcome::failed("a frame could not be drawn");
        if (!encoder) encoder.reset(WebPAnimEncoderNew(pixels.width, pixels.height, &options));
        if (!encoder) return Outcome::failed("WebP: cannot start the animation");
        WebPPicture picture;
        if (!WebPPictureInit(&picture)) return Outcome::failed("WebP: cannot make a frame");
        picture.use_argb = 1;
        picture.width = pixels.width;
        picture.height = pixels.height;
        // 0x00RRGGBB words are B, G, R, X bytes on a little-endian machine,
        // and read as words they are the same on any.
        bool ok = WebPPictureAlloc(&picture) != 0;
        for (std::size_t p = 0; ok && p < pixels.rgb.size(); ++p)
            picture.argb[p] = 0xFF000000u | pixels.rgb[p];
        ok = ok && WebPAnimEncoderAdd(encoder.get(), &picture, time_ms, &config) != 0;
        WebPPictureFree(&picture);
        if (!ok) {
            return Outcome::failed(std::string("WebP: ") + WebPAnimEncoderGetError(encoder.get()));
        }
        time_ms += frame_duration_ms(i, count);
    }
    WebPData data;
    WebPDataInit(&data);
    // A null frame at the end time closes the last frame, so its long hold is kept in the file.
    if (!WebPAnimEncoderAdd(encoder.get(), nullptr, time_ms, nullptr) ||
        !WebPAnimEncoderAssemble(encoder.get(), &data)) {
        return Outcome::failed(std::string("WebP: ") + WebPAnimEncoderGetError(encoder.get()));
    }
    const bool written =
        sink.write(std::string_view(reinterpret_cast<const char*>(data.bytes), data.size));
    WebPDataClear(&data);
    return Outcome::of(written);
}

}  // namespace

// A refusal from plan ends the call before any byte reaches the sink; any format but gif is
// written as WebP.
Outcome write_rupture_animation(const AnimationInput& input, AnimationFormat format,
                                ByteSink& sink) {
    Frames frames;
    if (const auto refusal = plan(input, frames)) return Outcome::failed(*refusal);
    return format == AnimationFormat::gif ? write_gif(input, frames, sink)
                                          : write_webp(input, frames, sink);
}

}  // namespace rate::inspect
