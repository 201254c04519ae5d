// Writes a synthetic rate file: a rupture that starts at a hypocentre and
// spreads over the fault at a constant speed, each subfault slipping for a
// few time windows with a smoothly varying rake.
//
//     make_example [--rows N] [--cols N] [--crlf] [--style e|f|d|repeat|null]
//                  [--rake DEG] > rateA.dat
//
// Every style writes the same values: e (E format, ten to a line, the
// default), f (fixed point, digits enough to read back the same double),
// d (D exponents, six and four to a line), repeat (runs of equal values as
// r*value), null (zeros as nulls). Converting any of them gives the same
// output, which makes them a check of the reader as much as an example.
// --rake makes every subfault slip along one rake instead (90 a thrust,
// -90 a normal fault, 0 and 180 strike slip), for checks of directions.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Options {
    int rows = 22;
    int cols = 43;
    bool crlf = false;
    std::string style = "e";
    bool fixed_rake = false;
    double rake = 0.0;  // deg, when fixed
};

constexpr int samples = 49;
constexpr double pi = 3.14159265358979323846;

double gaussian(double dw, double dl, double width) {
    return std::exp(-(dw * dw + dl * dl) / (2.0 * width * width));
}

// Final slip in metres of subfault (w, l), both 1-based.
double final_slip(const Options& o, int w, int l) {
    const double sw = 22.0 / o.rows;  // shapes scale with the grid
    const double sl = 43.0 / o.cols;
    const double ws = w * sw;
    const double ls = l * sl;
    double s = 4.2 * gaussian(ws - 12.0, ls - 15.0, 5.0) + 2.6 * gaussian(ws - 7.0, ls - 31.0, 4.0);
    // taper towards the edges of the fault, none at the top
    const double taper_l = std::min(ls, 44.0 - ls) / 6.0;
    const double taper_w = (23.0 - ws) / 5.0;
    s *= std::min(1.0, taper_l) * std::min(1.0, taper_w);
    return s < 0.02 ? 0.0 : s;
}

double rake_deg(const Options& o, int w, int l) {
    if (o.fixed_rake) return o.rake;
    return 65.0 + 40.0 * std::sin(l * 43.0 / o.cols / 7.0) - 1.2 * (w * 22.0 / o.rows - 11.0);
}

// Share of the final slip falling in sample k (1-based): a triangle of six
// samples starting when the rupture front arrives.
double share(double arrival, int k) {
    const double rise = 6.0;
    const double t0 = k - 1.0;
    const double t1 = k;
    auto cumulative = [&](double t) {
        double x = (t - arrival) / rise;
        if (x <= 0) return 0.0;
        if (x >= 1) return 1.0;
        return x < 0.5 ? 2 * x * x : 1 - 2 * (1 - x) * (1 - x);
    };
    return cumulative(t1) - cumulative(t0);
}

class Writer {
public:
    explicit Writer(const Options& o) : o_(o) {}

    void text_line(const char* text) {
        std::fputs(text, stdout);
        end_line();
    }

    // One read step's values; `per_line` values to a line.
    void step(std::vector<double> v) {
        // Eight significant digits, as the E format writes them, so that
        // every style carries the very same doubles.
        for (double& x : v) {
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.7E", x);
            x = std::strtod(buf, nullptr);
        }
        if (o_.style == "repeat") {
            repeated(v);
        } else if (o_.style == "null") {
            nulls(v);
        } else {
            plain(v, o_.style == "d" ? 6 : 10);
        }
        end_line();
    }

private:
    void end_line() { std::fputs(o_.crlf ? "\r\n" : "\n", stdout); }

    // The text of one value, without a separator.
    std::string text(double x) const {
        char buf[400];
        if (o_.style == "f") {
            // the shortest fixed text that reads back as the same double
            for (int digits = 1; digits < 340; ++digits) {
                std::snprintf(buf, sizeof buf, "%.*f", digits, x);
                if (std::strtod(buf, nullptr) == x) break;
            }
        } else {
            std::snprintf(buf, sizeof buf, "%.7E", x);
            if (o_.style == "d") *std::strchr(buf, 'E') = 'D';
        }
        return buf;
    }

    void plain(const std::vector<double>& v, std::size_t per_line) {
        for (std::size_t i = 0; i < v.size(); ++i) {
            // a blank before every value, two before a positive one, as E
            // format lines up the columns
            std::printf(v[i] < 0 ? " %s" : "  %s", text(v[i]).c_str());
            if ((i + 1) % per_line == 0 && i + 1 < v.size()) end_line();
        }
    }

    // Zeros as nulls: values between commas, an empty place for a zero, and a
    // comma at the end so that a null in the last place is seen on this line.
    void nulls(const std::vector<double>& v) {
        for (double x : v)
            std::printf("%s,", x == 0.0 ? "" : text(x).c_str());
    }

    void repeated(const std::vector<double>& v) {
        for (std::size_t i = 0; i < v.size();) {
            std::size_t run = 1;
            while (i + run < v.size() && v[i + run] == v[i])
                ++run;
            if (run == 1) {
                std::printf(" %s", text(v[i]).c_str());
            } else if (v[i] == 0.0) {
                std::printf(" %zu*", run);  // r* and a blank: r nulls, left at zero
            } else {
                std::printf(" %zu*%s", run, text(v[i]).c_str());
            }
            i += run;
        }
    }

    const Options& o_;
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--rows" && i + 1 < argc) {
            o.rows = std::atoi(argv[++i]);
        } else if (a == "--cols" && i + 1 < argc) {
            o.cols = std::atoi(argv[++i]);
        } else if (a == "--crlf") {
            o.crlf = true;
        } else if (a == "--style" && i + 1 < argc) {
            o.style = argv[++i];
        } else if (a == "--rake" && i + 1 < argc) {
            o.fixed_rake = true;
            o.rake = std::atof(argv[++i]);
        } else {
            std::fprintf(stderr,
                         "usage: make_example [--rows N] [--cols N] [--crlf] "
                         "[--style e|f|d|repeat|null] [--rake DEG]\n");
            return 2;
        }
    }
    Writer out(o);
    const double hypo_w = o.rows * 14.0 / 22.0;
    const double hypo_l = o.cols * 11.0 / 43.0;
    for (int w = 1; w <= o.rows; ++w) {
        for (int l = 1; l <= o.cols; ++l) {
            const double distance_km =
                2.0 * std::hypot((w - hypo_w) * 22.0 / o.rows, (l - hypo_l) * 43.0 / o.cols);
            const double arrival = 1.0 + distance_km / 2.6;  // in samples of one second
            const double slip = final_slip(o, w, l);
            const double rake = rake_deg(o, w, l) * pi / 180.0;
            const double along35 = 2.0 * std::cos(rake - 35.0 * pi / 180.0);
            const double along125 = 2.0 * std::sin(rake - 35.0 * pi / 180.0);
            // a1: along-strike and down-dip position (km), depth (km), strike, dip;
            // a2: arrival (s), rise time (s), final slip (m), rake (deg), area (km2)
            out.step({2.0 * l - 1.0, 2.0 * w - 1.0, 1.5 + 0.9 * w, 312.0, 16.0});
            out.step({arrival, 6.0, slip, rake_deg(o, w, l), 4.0});
            std::vector<double> s35(samples), s125(samples);
            for (int k = 1; k <= samples; ++k) {
                const double dk = slip * share(arrival, k);
                s35[k - 1] = dk == 0.0 ? 0.0 : dk * along35;
                s125[k - 1] = dk == 0.0 ? 0.0 : dk * along125;
            }
            for (int i = 0; i < 40; i += 10)
                out.step({s35.begin() + i, s35.begin() + i + 10});
            out.step({s35.begin() + 40, s35.end()});
            char label[80];
            std::snprintf(label, sizeof label, " subfault W%d L%d: slip component along rake 125",
                          w, l);
            out.text_line(label);
            out.text_line(" samples 1 to 49, one second apart, metres");
            for (int i = 0; i < 40; i += 10)
                out.step({s125.begin() + i, s125.begin() + i + 10});
            out.step({s125.begin() + 40, s125.end()});
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
