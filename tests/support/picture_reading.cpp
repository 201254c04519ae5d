/*
 * Turns the tests' pictures back into pixels and numbers: PNG bytes go through libpng into packed
 * RGB rows, and GIF and WebP bytes go through giflib and the WebP demuxer into frame counts and
 * sizes. SVG and PDF files go through headless Chromium and pdftoppm, and the PNG each tool writes
 * is then decoded. Tools are found on PATH and started through run_limited. Failures come back as
 * an empty value, a zero, or nullopt with the tool's standard error.
 */
#include "support/picture_reading.hpp"

#include <gif_lib.h>
#include <png.h>
#include <unistd.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "support/test_support.hpp"

namespace rate::testing {

namespace {

// Directories are tried in PATH order and the names in order within each, so an earlier directory
// outranks an earlier name. The <= bound also tries the segment after the last colon. The result
// is empty when nothing found is executable.
std::string on_path(const std::vector<std::string>& names) {
    const char* path = std::getenv("PATH");
    const std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        for (const std::string& name : names) {
            const std::string candidate = dirs.substr(start, end - start) + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}

// A tool that hangs must not hang the suite.
RunResult run_limited(const std::string& program, std::vector<std::string> args,
                      const std::filesystem::path& dir) {
    // The call becomes timeout 120 program args..., which stops the tool after 120 seconds.
    if (::access("/usr/bin/timeout", X_OK) == 0) {
        args.insert(args.begin(), {"120", program});
        return run_program("/usr/bin/timeout", args, dir);
    }
    return run_program(program, args, dir);
}

}  // namespace

// Pixels are packed three bytes each, row after row with no padding, so at width 4 the pixel (1,
// 2) reads bytes 27 to 29. x and y must lie inside the image, because nothing here checks them.
inspect::Rgb Image::at(int x, int y) const {
    const auto i = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(x));
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

Image decode_png(const std::string& bytes) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    Image image;
    if (png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()) == 0) return image;
    // Asking for RGB makes libpng convert whatever the file holds into three 8-bit channels. The
    // zero row stride in the finish call packs the rows exactly as at() indexes them.
    png.format = PNG_FORMAT_RGB;
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    // A failed finish returns a fresh Image rather than the half-filled one, so empty() is true
    // after this failure as well.
    if (png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) == 0) return {};
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    return image;
}

Animation decode_animation(const std::string& bytes) {
    Animation animation;
    if (bytes.starts_with("GIF")) {
        struct Reader {
            const std::string* bytes;
            std::size_t at;
        } reader{&bytes, 0};
        int error = 0;
        GifFileType* gif = DGifOpen(
            &reader,
            [](GifFileType* g, GifByteType* out, int n) {
                auto* r = static_cast<Reader*>(g->UserData);
                const auto count = std::min(static_cast<std::size_t>(n), r->bytes->size() - r->at);
                std::copy_n(r->bytes->data() + r->at, count, out);
                r->at += count;
                return static_cast<int>(count);
            },
            &error);
        if (gif == nullptr) return animation;
        if (DGifSlurp(gif) == GIF_OK) {
            animation.frames = gif->ImageCount;
            animation.width = gif->SWidth;
            animation.height = gif->SHeight;
            for (int i = 0; i < gif->ImageCount && gif->ImageCount > 0; ++i) {
                const SavedImage& image = gif->SavedImages[i];
                // The loop rule rides on two consecutive extension blocks: the NETSCAPE2.0
                // application block, then a 3-byte block whose bytes 1 and 2 hold the repeat
                // count. A count of zero means repeat for ever.
                for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
                    const ExtensionBlock& block = image.ExtensionBlocks[e];
                    const ExtensionBlock& next = image.ExtensionBlocks[e + 1];
                    if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                        std::string(reinterpret_cast<char*>(block.Bytes), 11) == "NETSCAPE2.0" &&
                        next.ByteCount == 3 && next.Bytes[1] == 0 && next.Bytes[2] == 0)
                        animation.loops = true;
                }
            }
        }
        DGifCloseFile(gif, &error);
        return animation;
    }
    WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    WebPDemuxer* demux = WebPDemux(&data);
    if (demux == nullptr) return animation;
    animation.frames = static_cast<int>(WebPDemuxGetI(demux, WEBP_FF_FRAME_COUNT));
    animation.width = static_cast<int>(WebPDemuxGetI(demux, WEBP_FF_CANVAS_WIDTH));
    animation.height = static_cast<int>(WebPDemuxGetI(demux, WEBP_FF_CANVAS_HEIGHT));
    // In WebP a loop count of 0 also means for ever, but here a single frame never counts as
    // looping, unlike in the GIF branch.
    animation.loops = WebPDemuxGetI(demux, WEBP_FF_LOOP_COUNT) == 0 && animation.frames > 1;
    WebPDemuxDelete(demux);
    return animation;
}

int png_dpi(const std::string& bytes) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    struct Reader {
        const std::string* bytes;
        std::size_t at;
    } reader{&bytes, 0};
    int dpi = 0;
    // libpng reports errors by a longjmp back to this setjmp, which then returns nonzero. dpi
    // stays 0 and both structs are still destroyed below. A null struct also skips straight to
    // that cleanup.
    if (png != nullptr && info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &reader, [](png_structp p, png_bytep out, png_size_t n) {
            auto* r = static_cast<Reader*>(png_get_io_ptr(p));
            if (r->at + n > r->bytes->size()) png_error(p, "short PNG");
            std::copy_n(r->bytes->data() + r->at, n, out);
            r->at += n;
        });
        png_read_info(png, info);
        // libpng converts the pHYs pixels per metre to inches, and gives 0 when the chunk is
        // absent or its unit isn't the metre.
        dpi = static_cast<int>(png_get_x_pixels_per_inch(png, info));
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return dpi;
}

std::string find_chromium() {
    if (const char* given = std::getenv("RATE_CHROMIUM"); given != nullptr && *given != '\0') {
        return given;
    }
    return on_path({"chromium", "chromium-browser"});
}

bool have_pdftoppm() {
    return !on_path({"pdftoppm"}).empty();
}

bool have_pdftotext() {
    return !on_path({"pdftotext"}).empty();
}

std::optional<std::string> pdf_text(const std::filesystem::path& pdf, std::string& error) {
    const RunResult run =
        run_limited(on_path({"pdftotext"}), {pdf.string(), "-"}, pdf.parent_path());
    // The error is pdftotext's standard error. When pdftotext isn't on PATH, the empty program
    // name can't start and the status is nonzero.
    if (run.status != 0) {
        error = run.err;
        return std::nullopt;
    }
    return run.out;
}

std::optional<Image> chromium_screenshot(const std::filesystem::path& svg, int width, int height,
                                         std::string& error) {
    // The screenshot and a profile folder are named after the SVG's stem and sit beside it. Scale
    // factor 1 makes one CSS pixel one image pixel. Success is judged by the screenshot existing,
    // not by Chromium's exit status.
    const std::filesystem::path dir = svg.parent_path();
    const std::filesystem::path shot = dir / (svg.stem().string() + "-chromium.png");
    const RunResult run = run_limited(
        find_chromium(),
        {"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--hide-scrollbars", "--force-device-scale-factor=1",
         "--user-data-dir=" + (dir / (svg.stem().string() + "-profile")).string(),
         "--window-size=" + std::to_string(width) + "," + std::to_string(height),
         "--screenshot=" + shot.string(), "file://" + svg.string()},
        dir);
    if (!std::filesystem::exists(shot)) {
        error = run.err;
        return std::nullopt;
    }
    return decode_png(read_file(shot));
}

std::optional<Image> pdf_page(const std::filesystem::path& pdf, std::string& error, double dpi) {
    const std::filesystem::path dir = pdf.parent_path();
    const std::filesystem::path stem = dir / (pdf.stem().string() + "-poppler");
    const RunResult run = run_limited(
        on_path({"pdftoppm"}),
        {"-r", std::to_string(dpi), "-png", "-singlefile", pdf.string(), stem.string()}, dir);
    // -singlefile makes pdftoppm render only the first page and write it to the stem plus .png,
    // with no page number. The dpi is passed as text such as 72.000000.
    const std::filesystem::path page = stem.string() + ".png";
    if (!std::filesystem::exists(page)) {
        error = run.err;
        return std::nullopt;
    }
    return decode_png(read_file(page));
}

// The distance is the largest of the three channel differences. The strict < keeps the lower level
// on a tie. With no levels, level 0 comes back at distance 1 << 30.
NearestLevel nearest_level(inspect::Rgb colour) {
    NearestLevel best{0, 1 << 30};
    for (int level = 0; level < inspect::colour_levels; ++level) {
        const inspect::Rgb v = inspect::viridis(level);
        const int d = std::max(
            {std::abs(v.r - colour.r), std::abs(v.g - colour.g), std::abs(v.b - colour.b)});
        if (d < best.distance) best = {level, d};
    }
    return best;
}

// Eight bytes hold #rrggbb and the terminator when each channel is 0 to 255, so (255, 0, 16) gives
// #ff0010.
std::string hex(inspect::Rgb colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.r, colour.g, colour.b);
    return text;
}

}  // namespace rate::testing
