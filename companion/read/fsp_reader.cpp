/*
 * Reads FSP slip-model text into a KinematicModel. scan_header walks the text once. It sorts '%'
 * comment lines into name = value pairs, the column names, the velocity-density block and the SVF
 * name, and keeps every other non-empty line as a data row. read_model checks the grid, geometry
 * and row count against those values, settles the top depth, the hypocentre and the rigidity, then
 * fills the slip windows in one of three ways: from TWn columns, by sampling TRUP and RISE through
 * a slip-velocity function, or as one static window. Each inconsistency is reported through refuse
 * at the token where it was found.
 */
#include "read/fsp_reader.hpp"

#include <GeographicLib/Math.hpp>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

#include "model/quantities.hpp"
#include "model/rock.hpp"
#include "model/text_format.hpp"
#include "read/reader_support.hpp"
#include "read/text_scan.hpp"

namespace rate::inspect {

namespace {

// The format's mark of a value that exists but is not known.
constexpr double unknown = 999.0;

std::string lower(std::string_view s) {
    std::string out(s);
    // Each char goes through unsigned char, since std::tolower needs a value that is not negative.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The words of one line; a leading '%' is no word.
std::vector<Token> words_of(TextScan& scan) {
    std::vector<Token> words;
    while (std::optional<Token> word = scan.next_on_line())
        words.push_back(*word);
    // Only the '%' is removed here, and the caller has already classed the line from it. The first
    // word's column moves past the '%', and a '%' that stands alone is dropped, so '% LAT LON'
    // yields the words LAT and LON.
    if (!words.empty() && words.front().text.starts_with('%')) {
        Token& first = words.front();
        first.text.remove_prefix(1);
        ++first.column;
        if (first.text.empty()) words.erase(words.begin());
    }
    return words;
}

// "Dx=2", "Dx =2": '=' as a word of its own.
std::vector<Token> split_equals(const std::vector<Token>& words) {
    std::vector<Token> out;
    for (Token word : words) {
        // Each '=' splits the word into the text before it, a '=' with its own column, and a
        // remainder that is searched again. For example, 'Dx=2' at column 5 becomes 'Dx' at 5, '='
        // at 7 and '2' at 8.
        for (std::size_t at = word.text.find('='); at != std::string_view::npos;
             at = word.text.find('=')) {
            if (at > 0) out.push_back({word.text.substr(0, at), word.line, word.column});
            out.push_back(
                {word.text.substr(at, 1), word.line, word.column + static_cast<std::int64_t>(at)});
            word.text.remove_prefix(at + 1);
            word.column += static_cast<std::int64_t>(at) + 1;
        }
        if (!word.text.empty()) out.push_back(word);
    }
    return out;
}

bool all_numbers(const std::vector<Token>& words) {
    // An empty line gives false, so a blank comment line never counts as a velocity row.
    return !words.empty() && std::all_of(words.begin(), words.end(), [](const Token& w) {
        return number_of(w.text).has_value();
    });
}

struct Header {
    // "invs.dx" -> the value's word; "dx" too, for a pair on an unlabelled line.
    std::map<std::string, Token, std::less<>> pairs;
    std::optional<Token> svf;  // the first word of the SVF line's value
    // Every word of the SVF value up to a word starting with '(', joined by single spaces.
    std::string svf_text;
    // Set when the remarks say the coordinates give a top-centre point; this also sets
    // remarks_say_where.
    bool remarks_say_top_centre = false;
    bool remarks_say_where = false;
    std::vector<std::pair<std::string, Token>> columns;  // lower-case
    // True from a velocity-density line until the next columns line or 'source model parameters'
    // line.
    bool velocity_block = false;
    std::vector<std::string> velocity_columns;
    std::vector<std::vector<Token>> velocity_rows;
    std::optional<Token> shear_modulus;
    // 1.0e10 when a '[' unit line inside the block mentions 10**10; otherwise moduli are taken as
    // given.
    double shear_modulus_unit = 1.0;
    // The position after the last numeric velocity line, where a wrong layer count is reported.
    Token velocity_end{{}, 1, 1};
    std::vector<std::vector<Token>> rows;  // the data lines
    Token end{{}, 1, 1};                   // the text's end
};

void take_pairs(Header& h, const std::vector<Token>& words) {
    std::string label;
    // A line labelled 'WORD :' or 'WORD:' stores each pair under 'word.name' as well as under the
    // bare name.
    if (words.size() > 1 && words[1].text == ":") label = lower(words[0].text);
    if (!words.empty() && words[0].text.ends_with(':')) {
        label = lower(words[0].text.substr(0, words[0].text.size() - 1));
    }
    const std::vector<Token> split = split_equals(words);
    // Only a '=' with a non-'=' word on each side makes a pair. emplace keeps the first of
    // duplicate names. For example, 'Loc : LAT = 10 LON = 20' stores loc.lat, lat, loc.lon and
    // lon.
    for (std::size_t i = 1; i + 1 < split.size(); ++i) {
        if (split[i].text != "=" || split[i - 1].text == "=" || split[i + 1].text == "=") continue;
        const std::string name = lower(split[i - 1].text);
        if (!label.empty()) h.pairs.emplace(label + "." + name, split[i + 1]);
        h.pairs.emplace(name, split[i + 1]);
    }
}

Header scan_header(std::string_view text) {
    Header h;
    TextScan scan(text);
    bool shear_form = false;
    for (;;) {
        // The first word is peeked on a copy of the scanner, so the line is classed before
        // words_of consumes it.
        const bool comment_line = [&] {
            TextScan peek = scan;
            const std::optional<Token> first = peek.next_on_line();
            return first && first->text.starts_with('%');
        }();
        std::vector<Token> words = words_of(scan);
        if (!comment_line) {
            // Lines that are not comments and have words become data rows; blank lines are
            // dropped.
            if (!words.empty()) h.rows.push_back(std::move(words));
        } else if (!words.empty()) {
            std::string joined;
            for (const Token& w : words) {
                joined += lower(w.text);
                joined += ' ';
            }
            const std::string first = lower(words[0].text);
            // A comment line starting 'LAT LON' is the columns line. A later one replaces an
            // earlier one and also ends any velocity block.
            if (words.size() > 1 && first == "lat" && lower(words[1].text) == "lon") {
                h.columns.clear();
                for (const Token& w : words)
                    h.columns.emplace_back(lower(w.text), w);
                h.velocity_block = false;
            } else if (joined.find("velocity-density") != std::string::npos) {
                h.velocity_block = true;
            } else if (h.velocity_block && joined.find("shear modulus") != std::string::npos) {
                shear_form = true;
            } else if (h.velocity_block && first == "depth") {
                for (const Token& w : words)
                    h.velocity_columns.push_back(lower(w.text));
            } else if (h.velocity_block && all_numbers(words)) {
                // After a 'shear modulus' line, the first all-number line is the uniform modulus,
                // not a layer. Rows before a DEPTH header line are ignored.
                if (shear_form && !h.shear_modulus) {
                    h.shear_modulus = words[0];
                } else if (!h.velocity_columns.empty()) {
                    h.velocity_rows.push_back(words);
                }
                h.velocity_end = scan.here();
            } else if (h.velocity_block && first.starts_with('[')) {
                if (joined.find("10**10") != std::string::npos) h.shear_modulus_unit = 1.0e10;
            } else if (first == "svf" || first == "svf:") {
                // 'SVF = name' has a separator as its second word, so the name starts at the
                // third; 'SVF: name' starts at the second.
                for (std::size_t i = first == "svf" ? 2 : 1; i < words.size(); ++i) {
                    if (words[i].text.starts_with('(')) break;
                    if (!h.svf) h.svf = words[i];
                    if (!h.svf_text.empty()) h.svf_text += ' ';
                    h.svf_text += words[i].text;
                }
            } else {
                if (joined.find("source model parameters") != std::string::npos) {
                    h.velocity_block = false;
                }
                if (joined.find("top-cent") != std::string::npos ||
                    joined.find("top cent") != std::string::npos) {
                    h.remarks_say_top_centre = h.remarks_say_where = true;
                } else if (joined.find("coordinates") != std::string::npos &&
                           joined.find("cent") != std::string::npos) {
                    h.remarks_say_where = true;
                }
                // Every other comment line, including remark lines matched above, is also searched
                // for name = value pairs.
                take_pairs(h, words);
            }
        }
        const Token before = scan.here();
        scan.skip_line();
        // The loop ends when skip_line can no longer reach a new line. h.end keeps that last
        // position for reporting a shortfall.
        if (scan.here().line == before.line) {
            h.end = before;
            return h;
        }
    }
}

// Header values, by the names the format gives them.
class Values {
public:
    explicit Values(const Header& h) : h_(h) {}

    // The labelled key is tried first, then the bare name, so a pair from an unlabelled line
    // serves any label.
    [[nodiscard]] const Token* find(std::string_view label, std::string_view name) const {
        auto at = h_.pairs.find(std::string(label) + "." + std::string(name));
        if (at == h_.pairs.end()) at = h_.pairs.find(name);
        return at == h_.pairs.end() ? nullptr : &at->second;
    }
    // The number, or nothing where it is absent or 999.
    [[nodiscard]] std::optional<double> known(std::string_view label, std::string_view name,
                                              const char* what) const {
        const Token* t = find(label, name);
        if (t == nullptr) return std::nullopt;
        const std::optional<double> v = number_of(t->text);
        // A value that is present but not a number is refused, not treated as absent.
        if (!v) refuse(*t, format("expected a number for %s, got %s", what, quoted(*t).c_str()));
        if (*v == unknown) return std::nullopt;
        return v;
    }
    [[nodiscard]] double needed(std::string_view label, std::string_view name,
                                const char* what) const {
        // Both an absent value and a 999 value go to refuse_missing.
        if (const std::optional<double> v = known(label, name, what)) return *v;
        refuse_missing(label, name, what);
    }
    [[noreturn]] void refuse_missing(std::string_view label, std::string_view name,
                                     const char* what) const {
        const Token* t = find(label, name);
        const Token at = t != nullptr ? *t : Token{{}, 1, 1};
        // The message tells a 999 value apart from a missing pair. It points at the pair's value,
        // or at 1:1 when there is none.
        refuse(at, format("expected %s: the header %s", what,
                          t != nullptr ? "gives 999, not known"
                                       : ("has no '" + std::string(name) + " ='").c_str()));
    }
    [[nodiscard]] std::int32_t count(std::string_view label, std::string_view name,
                                     const char* what) const {
        const double v = needed(label, name, what);
        const Token* t = find(label, name);
        // Only whole numbers from 1 to 1e6 pass; for example, 0, 12.5 and 2e6 are refused.
        if (v != std::floor(v) || v < 1 || v > 1.0e6) {
            refuse(*t, format("expected a whole number from 1 for %s, got %s", what,
                              quoted(*t).c_str()));
        }
        return static_cast<std::int32_t>(v);
    }

private:
    const Header& h_;
};

double nice_at_most(double x) {
    // Takes the largest of 5, 2 and 1 times the power of ten at or below x that does not exceed x.
    // For example, 0.37 has decade 0.1, 0.5 is too big, so the result is 0.2. x must be above 0
    // for log10.
    const double decade = std::pow(10.0, std::floor(std::log10(x)));
    for (double step : {5.0, 2.0, 1.0}) {
        if (step * decade <= x) return step * decade;
    }
    return decade;
}

double nice_above(double x) {
    const double decade = std::pow(10.0, std::floor(std::log10(x)));
    // Takes the smallest of 1, 2, 5 and 10 times the decade that is strictly above x. Starting
    // from a value nice_at_most made, this steps to the next one, so 0.2 becomes 0.5.
    for (double step : {1.0, 2.0, 5.0, 10.0}) {
        if (step * decade > x) return step * decade;
    }
    return 10.0 * decade;
}

enum class Svf { boxcar, triangle, cosine };

// The share of the slip reached `tau` (0 to 1) of the way through the rise.
double share_reached(Svf svf, double tau) {
    if (tau <= 0.0) return 0.0;
    if (tau >= 1.0) return 1.0;
    // Each case is the integral of a rate shape normalised to 1 over the rise: constant, a
    // triangle peaking at mid-rise, and 1 - cos(2πτ). For example, τ = 0.25 gives 0.25, 0.125 and
    // about 0.091.
    switch (svf) {
        case Svf::boxcar:
            return tau;
        case Svf::triangle:
            return tau < 0.5 ? 2.0 * tau * tau : 1.0 - 2.0 * (1.0 - tau) * (1.0 - tau);
        case Svf::cosine:
            return tau - std::sin(2.0 * std::numbers::pi * tau) / (2.0 * std::numbers::pi);
    }
    return tau;
}

Svf svf_of(const Header& h, FileFacts& facts) {
    const std::string name = lower(h.svf_text);
    // An empty name or 999 does not refuse the file; it falls back to a triangle with a note.
    if (name.empty() || name == "999") {
        facts.notes.push_back("the SVF line names no slip-velocity function: a triangle assumed");
        return Svf::triangle;
    }
    if (name.find("box") != std::string::npos || name.find("rect") != std::string::npos) {
        return Svf::boxcar;
    }
    // Before "tri": "asymmetric" holds it.
    if (name.find("cos") != std::string::npos) {
        if (name.find("asym") != std::string::npos) {
            facts.notes.push_back(
                "SVF " + h.svf_text +
                ": sampled as a symmetric cosine, the file giving no split of its rise");
        }
        return Svf::cosine;
    }
    if (name.find("tri") != std::string::npos) return Svf::triangle;
    // svf_text is only filled alongside svf, so *h.svf exists whenever a name was read.
    refuse(*h.svf,
           "expected a slip-velocity function rate-inspect samples (boxcar, triangle, "
           "cosine), got '" +
               h.svf_text + "'");
}

// The data columns by name.
class Columns {
public:
    explicit Columns(const Header& h) : h_(h) {}
    [[nodiscard]] std::optional<std::size_t> find(std::string_view name) const {
        for (std::size_t i = 0; i < h_.columns.size(); ++i) {
            // The first column whose lower-case name matches exactly.
            if (h_.columns[i].first == name) return i;
        }
        return std::nullopt;
    }

private:
    const Header& h_;
};

void read_rock(const Header& h, FaultDescription& d, FileFacts& facts) {
    if (h.shear_modulus) {
        // For example, 3.3 under a 10**10 unit line gives a uniform 3.3e10 Pa. A header modulus
        // takes precedence over any layers.
        const double mu = *number_of(h.shear_modulus->text) * h.shear_modulus_unit;
        d.rigidity_pa = DepthProfile::uniform(mu);
        facts.notes.push_back(format("rigidity %g Pa, the header's shear modulus", mu));
        return;
    }
    if (h.velocity_rows.empty()) {
        facts.notes.push_back(h.velocity_block ? "the velocity-density block gives no layers: no "
                                                 "rigidity"
                                               : "no velocity-density block: no rigidity");
        return;
    }
    const auto column =
        [&](std::initializer_list<const char*> names) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < h.velocity_columns.size(); ++i) {
            for (const char* n : names) {
                if (h.velocity_columns[i] == n) return i;
            }
        }
        return std::nullopt;
    };
    const auto depth = column({"depth"});
    const auto vs = column({"s-vel", "vs", "s-vel."});
    const auto density = column({"dens", "density", "rho"});
    std::vector<double> tops;
    std::vector<double> vs_values;
    std::vector<double> density_values;
    bool rigidity_known = vs && density;
    for (const std::vector<Token>& row : h.velocity_rows) {
        const auto value = [&](std::optional<std::size_t> i) {
            // A missing column or a short row yields 999, which then marks rigidity unknown.
            return i && *i < row.size() ? *number_of(row[*i].text) : unknown;
        };
        const double top = value(depth);
        // The layers' tops must rise strictly; the negated test also refuses a NaN top.
        if (!tops.empty() && !(top > tops.back())) {
            refuse(row[depth.value_or(0)],
                   format("expected the layers' DEPTH to increase, got %g after %g", top,
                          tops.back()));
        }
        tops.push_back(top);
        vs_values.push_back(value(vs));
        density_values.push_back(value(density));
        // One layer with a non-positive or 999 S-VEL or DENS withholds rigidity for the whole
        // profile.
        if (!(vs_values.back() > 0.0 && vs_values.back() != unknown) ||
            !(density_values.back() > 0.0 && density_values.back() != unknown)) {
            rigidity_known = false;
        }
    }
    if (const Token* layers = Values(h).find("", "layers")) {
        const std::optional<std::int64_t> n = whole_number_of(layers->text);
        // A 'No. of layers' count that differs from the rows read is refused. A value that is not
        // a whole number is ignored.
        if (n && *n != static_cast<std::int64_t>(h.velocity_rows.size())) {
            refuse(h.velocity_end, format("expected %lld layers, as 'No. of layers' says, got %zu",
                                          static_cast<long long>(*n), h.velocity_rows.size()));
        }
    }
    if (!rigidity_known) {
        facts.notes.push_back(
            "the velocity-density block lacks S-VEL or DENS at some depth: no rigidity");
        return;
    }
    std::vector<double> rigidity;
    for (std::size_t i = 0; i < tops.size(); ++i)
        rigidity.push_back(rigidity_pa_of(vs_values[i], density_values[i]));
    set_rock_from_layers(d, tops, rigidity, vs_values, density_values, false);
    facts.notes.push_back(format("rigidity DENS x S-VEL^2 of the velocity-density block's %zu %s",
                                 tops.size(), tops.size() == 1 ? "layer" : "layers"));
}

// The subfault whose coordinates lie nearest the hypocentre (0, 0, DEP).
std::optional<HypocentreLocation> nearest_subfault(const Header& h, const FaultGeometry& g,
                                                   std::optional<double> dep,
                                                   std::optional<double> lat,
                                                   std::optional<double> lon, FileFacts& facts) {
    // The data coordinates are taken relative to the hypocentre at (0, 0), so the nearest centre
    // has the smallest squared distance from the origin.
    const Columns c(h);
    // X==EW Y==NS, or X==NS Y==EW.
    const bool x_east = c.find("x==ew").has_value();
    const std::optional<std::size_t> x = c.find(x_east ? "x==ew" : "x==ns");
    const std::optional<std::size_t> y = c.find(x_east ? "y==ns" : "y==ew");
    if (!x || !y) return std::nullopt;
    const std::size_t east_column = x_east ? *x : *y;
    const std::size_t north_column = x_east ? *y : *x;
    const std::optional<std::size_t> z = c.find("z");
    const double half = g.subfault_width_km / 2.0;
    const double sin_s = GeographicLib::Math::sind(g.strike_deg);
    const double cos_s = GeographicLib::Math::cosd(g.strike_deg);
    const double cos_d = GeographicLib::Math::cosd(g.dip_deg);
    const double sin_d = GeographicLib::Math::sind(g.dip_deg);
    double best = std::numeric_limits<double>::infinity();
    std::size_t best_row = 0;
    double best_along = 0.0;
    double best_down = 0.0;
    for (std::size_t i = 0; i < h.rows.size(); ++i) {
        double east = *number_of(h.rows[i][east_column].text);
        double north = *number_of(h.rows[i][north_column].text);
        double depth = z ? *number_of(h.rows[i][*z].text) : 0.0;
        // A top-centre point is moved half a width down dip to the centre. Horizontally it moves
        // half*cos(dip) toward strike + 90 (east cos s, north -sin s), and it sinks half*sin(dip).
        if (h.remarks_say_top_centre) {
            east += half * cos_d * cos_s;
            north -= half * cos_d * sin_s;
            depth += half * sin_d;
        }
        // Depth counts only when both a Z column and DEP are known; otherwise the match is
        // horizontal.
        const double dz = z && dep ? depth - *dep : 0.0;
        const double d2 = east * east + north * north + dz * dz;
        if (d2 < best) {
            best = d2;
            best_row = i;
            // The hypocentre's offset from this centre, in the plane.
            best_along = -(east * sin_s + north * cos_s);
            best_down = -(east * cos_s - north * sin_s) / cos_d;
        }
    }
    // Rows run L fastest. For example, with nl = 10, row 23 is W3 L4.
    const auto il = static_cast<std::int32_t>(best_row % static_cast<std::size_t>(g.grid.nl)) + 1;
    const auto iw = static_cast<std::int32_t>(best_row / static_cast<std::size_t>(g.grid.nl)) + 1;
    facts.notes.push_back(
        format("hypocentre W%d L%d: the subfault whose %s lie nearest to it", iw, il,
               h.remarks_say_top_centre ? "top-centre coordinates" : "centre coordinates"));
    // Without LAT and LON only the cell is known; its coordinates are NaN.
    if (!lat || !lon) return HypocentreLocation{iw, il, NAN, NAN};
    // The cell centre's distance from the grid's first edges, plus the in-plane offset, places the
    // hypocentre in the same along-strike and down-dip form that HypX and HypZ take.
    const HypocentreLocation at =
        hypocentre_at(g, (il - 0.5) * g.subfault_length_km + best_along,
                      (iw - 0.5) * g.subfault_width_km + best_down, *lat, *lon);
    return HypocentreLocation{iw, il, at.latitude_deg, at.longitude_deg};
}

KinematicModel read_model(std::string_view text, std::string name, FileFacts& facts) {
    const Header h = scan_header(text);
    const Values v(h);
    if (const Token* nsg = v.find("invs", "nsg")) {
        const std::optional<std::int64_t> n = whole_number_of(nsg->text);
        // More than one segment is refused, but a count of 999 passes.
        if (n && *n > 1 && *n != static_cast<std::int64_t>(unknown)) {
            refuse(*nsg, format("a file of %lld segments: expected one, rate-inspect holding one "
                                "fault plane",
                                static_cast<long long>(*n)));
        }
    }
    const std::int32_t nx = v.count("invs", "nx", "Nx, the subfaults along strike");
    const std::int32_t nz = v.count("invs", "nz", "Nz, the subfaults down dip");
    const GridShape shape{nz, nx};
    const double dip = v.needed("mech", "dip", "DIP (deg)");
    if (!(dip > 0.0 && dip <= 90.0)) {
        refuse(*v.find("mech", "dip"), format("expected DIP in (0, 90] degrees, got %g", dip));
    }
    double strike = v.needed("mech", "strk", "STRK (deg)");
    // The strike is wrapped into [0, 360); for example, -10 becomes 350 and 370 becomes 10.
    strike = std::fmod(strike, 360.0);
    if (strike < 0.0) strike += 360.0;
    // Dx or Dz is used when known. Otherwise LEN or WID is divided by the count, for example 100
    // km over Nx = 20 gives 5 km. A whole size that is not above 0 falls through to refusal.
    const auto size_of = [&](const char* cell, const char* whole, std::int32_t count,
                             const char* what) {
        if (const std::optional<double> d = v.known("invs", cell, what)) {
            if (!(*d > 0.0)) refuse(*v.find("invs", cell), format("expected %s above 0", what));
            return *d;
        }
        if (const std::optional<double> all = v.known("size", whole, what)) {
            if (*all > 0.0) return *all / count;
        }
        v.refuse_missing("invs", cell, what);
    };
    const double dx = size_of("dx", "len", nx, "Dx, a subfault's length (km)");
    const double dz = size_of("dz", "wid", nz, "Dz, a subfault's width (km)");

    if (h.columns.empty()) {
        // The error points at the first data row, or at the text's end when there are no rows.
        refuse(h.rows.empty() ? h.end : h.rows.front().front(),
               "expected the columns line, '% LAT LON X==EW Y==NS Z SLIP RAKE ...', before the "
               "subfaults");
    }
    const Columns c(h);
    const std::optional<std::size_t> slip_column = c.find("slip");
    if (!slip_column)
        refuse(h.columns.front().second, "expected a SLIP column on the columns line");

    const std::size_t expected_rows = static_cast<std::size_t>(nx) * static_cast<std::size_t>(nz);
    if (const Token* nsbfs = v.find("", "nsbfs")) {
        const std::optional<std::int64_t> n = whole_number_of(nsbfs->text);
        if (!n || *n != static_cast<std::int64_t>(expected_rows)) {
            refuse(*nsbfs, format("expected Nsbfs = Nx x Nz = %zu, got %s", expected_rows,
                                  quoted(*nsbfs).c_str()));
        }
    }
    // Each row is checked: not past Nx x Nz rows, no more values than columns, and every value a
    // number.
    for (std::size_t i = 0; i < h.rows.size(); ++i) {
        const std::vector<Token>& row = h.rows[i];
        if (i >= expected_rows) {
            refuse(row.front(),
                   format("expected %zu subfault lines (Nx x Nz), got more", expected_rows));
        }
        for (std::size_t j = 0; j < row.size(); ++j) {
            if (j >= h.columns.size()) {
                refuse(row[j],
                       format("expected %zu values, one per column, got more", h.columns.size()));
            }
            if (!number_of(row[j].text)) {
                const std::string column_name(h.columns[j].second.text);
                refuse(row[j], format("expected a number for %s, got %s", column_name.c_str(),
                                      quoted(row[j]).c_str()));
            }
        }
        if (row.size() < h.columns.size()) {
            const Token& last = row.back();
            // A short row is reported just after its last value.
            refuse({{}, last.line, last.column + static_cast<std::int64_t>(last.text.size())},
                   format("expected %zu values, one per column, got %zu", h.columns.size(),
                          row.size()));
        }
    }
    if (h.rows.size() < expected_rows) {
        refuse(h.end, format("expected %zu subfault lines (Nx x Nz = %d x %d), got %zu",
                             expected_rows, nx, nz, h.rows.size()));
    }
    // Every cell was checked to be numeric above, so value dereferences directly.
    const auto value = [&](std::size_t row, std::size_t column) {
        return *number_of(h.rows[row][column].text);
    };

    FaultDescription d;
    d.source = name;
    d.grid = shape;
    d.grid_stated = true;
    d.strike_deg = strike;
    d.dip_deg = dip;
    d.subfault_length_km = dx;
    d.subfault_width_km = dz;
    const std::optional<double> htop = v.known("mech", "htop", "Htop (km)");
    const std::optional<std::size_t> z_column = c.find("z");
    if (htop) {
        d.top_depth_km = *htop;
    } else if (z_column) {
        // For example, Z = 5 km at a centre, Dz = 4 km and dip 30 give a top at 5 - 2*0.5 = 4 km.
        // A top-centre Z is used as it stands.
        const double half = h.remarks_say_top_centre ? 0.0 : dz / 2.0;
        d.top_depth_km = value(0, *z_column) - half * GeographicLib::Math::sind(dip);
        facts.notes.push_back("Htop not known: the top edge from the first subfault's Z");
    } else {
        v.refuse_missing("mech", "htop", "Htop, the top edge's depth (km)");
    }
    if (!h.remarks_say_where) {
        facts.notes.push_back(
            "the remarks do not say which point of a subfault its coordinates give: centres "
            "assumed");
    }
    const FaultGeometry g{shape, strike, dip, dx, dz, *d.top_depth_km};
    const std::optional<double> lat = v.known("loc", "lat", "LAT (deg)");
    const std::optional<double> lon = v.known("loc", "lon", "LON (deg)");
    const std::optional<double> hypx = v.known("rupt", "hypx", "HypX (km)");
    const std::optional<double> hypz = v.known("rupt", "hypz", "HypZ (km)");
    std::optional<HypocentreLocation> hypocentre;
    // HypX and HypZ fix the hypocentre directly. LAT and LON default to 0 for that call, but the
    // coordinates are stored only when both are known.
    if (hypx && hypz) {
        hypocentre = hypocentre_at(g, *hypx, *hypz, lat.value_or(0.0), lon.value_or(0.0));
    } else {
        hypocentre = nearest_subfault(h, g, v.known("loc", "dep", "DEP (km)"), lat, lon, facts);
    }
    if (hypocentre) {
        d.hypocentre_w = hypocentre->w;
        d.hypocentre_l = hypocentre->l;
        if (lat && lon) {
            d.hypocentre_latitude_deg = hypocentre->latitude_deg;
            d.hypocentre_longitude_deg = hypocentre->longitude_deg;
        }
    }
    read_rock(h, d, facts);
    // The header's moment and Mw are kept only as facts; the model's own moment is not taken from
    // them.
    facts.header_moment_nm = v.known("size", "mo", "Mo (N m)");
    facts.header_mw = v.known("size", "mw", "Mw");

    // The windows' columns: TWn, and rkTWn or rakeTWn.
    std::map<std::int32_t, std::size_t> tw;
    std::map<std::int32_t, std::size_t> rk;
    for (std::size_t i = 0; i < h.columns.size(); ++i) {
        const std::string& n = h.columns[i].first;
        for (const auto& [prefix, into] :
             {std::pair{std::string_view("tw"), &tw}, std::pair{std::string_view("rktw"), &rk},
              std::pair{std::string_view("raketw"), &rk}}) {
            if (!n.starts_with(prefix)) continue;
            const std::optional<std::int64_t> k =
                whole_number_of(std::string_view(n).substr(prefix.size()));
            // Window numbers from 1 to 99999 are accepted. emplace keeps the first column of a
            // repeated number, and rkTWn and rakeTWn share the rake map.
            if (k && *k >= 1 && *k < 100000) into->emplace(static_cast<std::int32_t>(*k), i);
        }
    }
    const std::optional<std::size_t> rake_column = c.find("rake");
    const std::optional<double> mech_rake = v.known("mech", "rake", "RAKE (deg)");
    const auto rake_of = [&](std::size_t row) {
        // Each row's rake comes from the RAKE column, else the header's RAKE, else 0.
        return rake_column ? value(row, *rake_column) : mech_rake.value_or(0.0);
    };
    const std::optional<std::size_t> trup = c.find("trup");
    const std::optional<std::size_t> rise = c.find("rise");

    std::optional<KinematicModel> model;
    if (!tw.empty()) {
        const auto windows = static_cast<std::int32_t>(tw.rbegin()->first);
        // The highest TW number must equal the count of TW columns; for example, TW1 and TW3 give
        // 3 against 2 and are refused.
        if (static_cast<std::size_t>(windows) != tw.size()) {
            refuse(
                h.columns.front().second,
                format("expected columns TW1 to TW%d, one per window; some are missing", windows));
        }
        if (const std::optional<double> ntw = v.known("invs", "ntw", "Ntw")) {
            if (*ntw != windows) {
                refuse(*v.find("invs", "ntw"),
                       format("expected Ntw = %d, the TWn columns' count, got %g", windows, *ntw));
            }
        }
        const double shf = v.needed("invs", "shf", "SHF, the windows' time shift (s)");
        if (!(shf > 0.0)) refuse(*v.find("invs", "shf"), "expected SHF above 0 s");
        d.sample_interval_s = shf;
        model.emplace(shape, windows, 0.0);
        for (std::size_t row = 0; row < expected_rows; ++row) {
            const auto il = static_cast<std::int32_t>(row % static_cast<std::size_t>(nx)) + 1;
            const auto iw = static_cast<std::int32_t>(row / static_cast<std::size_t>(nx)) + 1;
            const double rake1 = rake_of(row);
            model->rake1(il, iw) = rake1;
            for (const auto& [n, column] : tw) {
                const double slip = value(row, column);
                const auto r = rk.find(n);
                // A window rake that differs from the row's rake splits the slip into the frame of
                // rake1. For example, slip 2 turned by 90 gives slip1 0 and slip2 2. With no turn,
                // slip2 stays 0.
                const double turn = r == rk.end() ? 0.0 : value(row, r->second) - rake1;
                model->slip1(n, il, iw) =
                    turn == 0.0 ? slip : slip * GeographicLib::Math::cosd(turn);
                model->slip2(n, il, iw) =
                    turn == 0.0 ? 0.0 : slip * GeographicLib::Math::sind(turn);
            }
        }
        facts.layout =
            format("FSP, %d time %s %g s apart", windows, windows == 1 ? "window" : "windows", shf);
    } else if (trup && rise) {
        const Svf svf = svf_of(h, facts);
        double shortest = std::numeric_limits<double>::infinity();
        double first = std::numeric_limits<double>::infinity();
        double last = 0.0;
        // Only slipping rows set the time range: the shortest positive rise, the earliest rupture
        // time and the latest end.
        for (std::size_t row = 0; row < expected_rows; ++row) {
            if (value(row, *slip_column) == 0.0) continue;
            const double t = value(row, *trup);
            const double r = value(row, *rise);
            if (r < 0.0) refuse(h.rows[row][*rise], "expected a RISE of 0 s or more");
            if (r > 0.0) shortest = std::min(shortest, r);
            first = std::min(first, t);
            last = std::max(last, t + r);
        }
        // For example, a shortest rise of 3.7 s gives 0.37 and then dt = 0.2 s. With every rise 0,
        // dt is 1 s.
        double dt = std::isfinite(shortest) ? nice_at_most(shortest / 10.0) : 1.0;
        const double start =
            std::isfinite(first) && first < 0.0 ? std::floor(first / dt) * dt : 0.0;
        constexpr double most_windows = 20000.0;
        // dt is coarsened one nice step at a time until at most 20000 windows cover the span.
        while ((last - start) / dt > most_windows)
            dt = nice_above(dt);
        const auto windows =
            static_cast<std::int32_t>(std::max(1.0, std::ceil((last - start) / dt - 1e-9)));
        d.sample_interval_s = dt;
        model.emplace(shape, windows, 0.0);
        model->start_time_s = start;
        for (std::size_t row = 0; row < expected_rows; ++row) {
            const auto il = static_cast<std::int32_t>(row % static_cast<std::size_t>(nx)) + 1;
            const auto iw = static_cast<std::int32_t>(row / static_cast<std::size_t>(nx)) + 1;
            model->rake1(il, iw) = rake_of(row);
            const double slip = value(row, *slip_column);
            if (slip == 0.0) continue;
            const double t0 = value(row, *trup);
            const double r = value(row, *rise);
            double reached = 0.0;
            for (std::int32_t n = 1; n <= windows; ++n) {
                const double t = start + n * dt;
                // Window n ends at start + n*dt and holds the slip gained since the previous
                // window. The last window takes the full slip, so the windows sum to SLIP. A zero
                // rise slips all at once after t0. For example, slip 2, rise 1 s, boxcar and dt
                // 0.2 give 0.4 per window for five windows.
                const double now = n == windows ? slip
                                   : r > 0.0    ? slip * share_reached(svf, (t - t0) / r)
                                                : (t > t0 ? slip : 0.0);
                model->slip1(n, il, iw) = now - reached;
                reached = now;
            }
        }
        facts.layout = format("FSP, one window: TRUP and RISE sampled every %g s (%s)", dt,
                              svf == Svf::boxcar     ? "boxcar"
                              : svf == Svf::triangle ? "triangle"
                                                     : "cosine");
    } else {
        // With no TW columns and no TRUP and RISE pair, SLIP goes into a single window.
        model.emplace(shape, 1, 0.0);
        for (std::size_t row = 0; row < expected_rows; ++row) {
            const auto il = static_cast<std::int32_t>(row % static_cast<std::size_t>(nx)) + 1;
            const auto iw = static_cast<std::int32_t>(row / static_cast<std::size_t>(nx)) + 1;
            model->rake1(il, iw) = rake_of(row);
            model->slip1(1, il, iw) = value(row, *slip_column);
        }
        facts.layout = "FSP, static: SLIP and RAKE in one window, no times";
    }
    model->name = std::move(name);
    model->fault = std::move(d);
    return std::move(*model);
}

}  // namespace

ModelRead read_fsp(std::string_view text, std::string name) {
    // read_model runs inside read_guarded, tagged as the FSP format.
    return read_guarded(ModelFormat::fsp,
                        [&](FileFacts& facts) { return read_model(text, std::move(name), facts); });
}

}  // namespace rate::inspect
