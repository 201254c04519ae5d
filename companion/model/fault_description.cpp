/*
 * Reads a TOML fault description into a FaultDescription, checking each key's type, range and, for
 * rock and sizes, what the Earth allows, and later says which keys a computation still lacks.
 * parse_fault_description parses with toml++ and hands the root table to a Reader. read takes the
 * keys in a fixed order: unknown keys, grid size, real numbers, layered rock properties,
 * hypocentre and event, then the checks that need several keys at once. Any failed check throws
 * Stop with its FaultError, so the first error ends the read and is returned in place of a
 * description. require, check_grid_agrees and settle_grid act on a finished description.
 */
#include "model/fault_description.hpp"

#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#include "model/quantities.hpp"
#include "model/rock.hpp"
#include "model/text_format.hpp"

namespace rate::inspect {

namespace {

// Line and column of a key; line 0 where the file has none (a missing key).
using Where = std::pair<std::int64_t, std::int64_t>;
// prefix leaves out the line and column when the line is 0.
constexpr Where nowhere{0, 0};

// Unwinds the checks at the first error; caught in parse_fault_description.
struct Stop {
    // Thrown by Reader::fail and caught only in parse_fault_description.
    FaultError error;
};

// to_chars without a format gives the shortest text that reads back as the same double; 32 bytes
// hold any double.
std::string number_text(double value) {
    std::array<char, 32> buf{};
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return {buf.data(), r.ptr};
}

std::string integer_text(std::int64_t value) {
    std::array<char, 24> buf{};
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return {buf.data(), r.ptr};
}

const char* type_text(toml::node_type type) {
    switch (type) {
        case toml::node_type::table:
            return "a table";
        case toml::node_type::array:
            return "an array";
        case toml::node_type::string:
            return "a string";
        case toml::node_type::integer:
            return "an integer";
        case toml::node_type::floating_point:
            return "a floating-point number";
        case toml::node_type::boolean:
            return "a boolean";
        case toml::node_type::date:
            return "a date";
        case toml::node_type::time:
            return "a time";
        case toml::node_type::date_time:
            return "a date-time";
        case toml::node_type::none:
            break;
    }
    return "nothing";
}

Where where_of(const toml::source_region& region) {
    return {static_cast<std::int64_t>(region.begin.line),
            static_cast<std::int64_t>(region.begin.column)};
}

// Gives "source:line:column: ", or "source: " for nowhere.
std::string prefix(std::string_view source, Where where) {
    std::string out(source);
    if (where.first != 0) {
        out.append(":").append(integer_text(where.first));
        out.append(":").append(integer_text(where.second));
    }
    return out.append(": ");
}

// Control characters as C escapes: a message is one line, whatever bytes a
// key or toml++'s description quotes ("saw 't\n'").
std::string one_line(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Printable ASCII and every byte from 0x80 up pass unchanged, so UTF-8 in a key or value
        // stays readable.
        if (byte >= 0x20 && byte != 0x7f) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            constexpr char hex[] = "0123456789abcdef";
            // Any other control byte becomes \x and two lowercase hex digits.
            out.append("\\x").append(1, hex[byte >> 4]).append(1, hex[byte & 15]);
        }
    }
    return out;
}

// The message reads "source:line:column: key: text", with the key part left out when the key is
// empty. The whole message is made one line; the key is stored as given.
FaultError make_error(FaultProblem problem, std::string_view source, Where where, std::string key,
                      const std::string& text) {
    std::string message = prefix(source, where);
    if (!key.empty()) message.append(key).append(": ");
    message.append(text);
    return {problem, std::move(key), one_line(message)};
}

// A range of real numbers, with its text for messages.
struct Range {
    double low;
    bool low_open;
    double high;
    bool high_open;
    const char* text;

    // An open end excludes its bound: latitude_range refuses 90, while longitude_range accepts
    // 180.
    [[nodiscard]] bool holds(double v) const {
        return (low_open ? v > low : v >= low) && (high_open ? v < high : v <= high);
    }
};

constexpr double inf = std::numeric_limits<double>::infinity();
// With an open upper bound at infinity, an infinite value is refused even before the finiteness
// check.
constexpr Range positive{0.0, true, inf, true, "a number > 0"};
constexpr Range latitude_range{-90.0, true, 90.0, true, "a number in (-90, 90)"};
constexpr Range longitude_range{-180.0, false, 180.0, false, "a number in [-180, 180]"};

// What the Earth allows a value: a typo in its unit (25 for 2.5e10 Pa, km
// for m) lands far outside, and is refused with the range and a typical
// value, where a plain range check would let it pass.
//
//     rigidity_pa = 25   ->  "is 25 Pa; rigidities of rock are 1e9 to 2e11 Pa
//                             (3e10 is typical)"
struct Physical {
    double low;
    double high;
    const char* unit;
    const char* range;  // "rigidities of rock are 1e9 to 2e11"
    const char* typical;
};

constexpr Physical rigidity_physical{1e9, 2e11, "Pa", "rigidities of rock are 1e9 to 2e11",
                                     "3.0e10"};
constexpr Physical vs_physical{0.1, 10.0, "km/s", "shear-wave speeds of rock are 0.1 to 10", "3.5"};
constexpr Physical density_physical{1.0, 6.0, "g/cm3", "densities of rock are 1 to 6", "2.7"};
// The low bound of 0 never refuses anything: the positive range has already refused 0.
constexpr Physical size_physical{0.0, 1000.0, "km", "subfaults are at most 1000", "1 to 20"};
constexpr Physical depth_physical{0.0, 700.0, "km", "faults lie at depths of 0 to 700", "0 to 50"};

// A property given as one value or as a table of layers, e.g. rigidity_pa
// and rigidity = [ { to_depth_km = .., pa = .. } ].
struct LayeredKey {
    std::string_view value_key;
    std::string_view table_key;
    std::string_view layer_value;
    // A pointer to the member, so one loop fills all three profiles.
    std::optional<DepthProfile> FaultDescription::*member;
    Physical physical;
};

// This order is also the order of the checks: a too-shallow rigidity table is reported before a
// too-shallow vs table.
constexpr std::array<LayeredKey, 3> layered_keys{{
    {"rigidity_pa", "rigidity", "pa", &FaultDescription::rigidity_pa, rigidity_physical},
    {"vs_km_s", "vs", "km_s", &FaultDescription::vs_km_s, vs_physical},
    {"density_g_cm3", "density", "g_cm3", &FaultDescription::density_g_cm3, density_physical},
}};

// Readers of SRF take the rigidity as density * Vs^2: where a description
// gives all three, they must agree to this share at every depth.
constexpr double rock_agreement = 0.01;

// "rows" sets grid.nw and "columns" sets grid.nl (read_grid_size).
constexpr std::array<std::string_view, 2> grid_keys{"rows", "columns"};
struct RealKey {
    std::string_view name;
    std::optional<double> FaultDescription::*member;
    Range range;
    std::optional<Physical> physical;
};

// dip_deg is open at 0, so a horizontal fault is refused; strike accepts both 0 and 360.
constexpr std::array<RealKey, 6> real_keys{{
    {"strike_deg",
     &FaultDescription::strike_deg,
     {0.0, false, 360.0, false, "a number in [0, 360]"},
     std::nullopt},
    {"dip_deg",
     &FaultDescription::dip_deg,
     {0.0, true, 90.0, false, "a number in (0, 90]"},
     std::nullopt},
    {"subfault_length_km", &FaultDescription::subfault_length_km, positive, size_physical},
    {"subfault_width_km", &FaultDescription::subfault_width_km, positive, size_physical},
    {"top_depth_km",
     &FaultDescription::top_depth_km,
     {0.0, false, inf, true, "a number >= 0"},
     depth_physical},
    {"sample_interval_s", &FaultDescription::sample_interval_s, positive, std::nullopt},
}};
constexpr std::array<std::string_view, 4> hypocentre_keys{"w", "l", "latitude_deg",
                                                          "longitude_deg"};
constexpr std::array<std::string_view, 3> event_keys{"name", "date", "tag"};

// Joins the keys in the order given, with ", " between them.
std::string key_list(const std::vector<std::string_view>& keys) {
    std::string out;
    for (std::string_view k : keys) {
        if (!out.empty()) out += ", ";
        out += k;
    }
    return out;
}

// Holds the description as it is filled in. read moves it out, so one Reader serves one read.
class Reader {
public:
    explicit Reader(std::string_view source) { d_.source = source; }

    FaultDescription read(const toml::table& root) {
        // Unknown keys are looked for first, so a misspelt key is reported before any value is
        // checked.
        reject_unknown(root, "", top_level_keys());
        // The grid size is read before the hypocentre, whose w and l are bounded by d_.grid as it
        // stands after this loop.
        for (std::string_view key : grid_keys)
            read_grid_size(root, key);
        for (const RealKey& k : real_keys)
            d_.*k.member = real(root, k.name, std::string(k.name), k.range, k.physical);
        for (const LayeredKey& k : layered_keys)
            read_layered(root, k);
        if (const toml::node* node = root.get("hypocentre")) read_hypocentre(*node);
        if (const toml::node* node = root.get("event")) read_event(*node);
        // These checks come last because they need the dip, width, top depth and all three
        // profiles already read.
        check_layers_reach_down();
        check_rock_agrees();
        return std::move(d_);
    }

private:
    static std::vector<std::string_view> top_level_keys() {
        std::vector<std::string_view> keys(grid_keys.begin(), grid_keys.end());
        for (const RealKey& k : real_keys)
            keys.push_back(k.name);
        for (const LayeredKey& k : layered_keys) {
            keys.push_back(k.value_key);
            keys.push_back(k.table_key);
        }
        keys.push_back("hypocentre");
        keys.push_back("event");
        return keys;
    }

    [[noreturn]] void fail(FaultProblem problem, Where where, std::string key,
                           const std::string& text) const {
        throw Stop{make_error(problem, d_.source, where, std::move(key), text)};
    }

    // The earliest key in the file that `allowed` lacks.
    void reject_unknown(const toml::table& table, const std::string& path,
                        const std::vector<std::string_view>& allowed) const {
        // Keeps the key with the smallest (line, column), so the earliest in the file is reported
        // whatever order the table iterates in.
        std::optional<std::pair<Where, std::string>> first;
        for (const auto& [key, node] : table) {
            if (std::find(allowed.begin(), allowed.end(), key.str()) != allowed.end()) continue;
            const Where w = where_of(key.source());
            if (!first || w < first->first) first = {w, std::string(key.str())};
        }
        if (first) {
            // `path` is the enclosing table's prefix, such as "hypocentre.", so the key is
            // reported in full.
            fail(FaultProblem::unknown_key, first->first, path + first->second,
                 "unknown key; expected one of " + key_list(allowed));
        }
    }

    void note(const std::string& key, const toml::node& node) {
        // emplace keeps the first place noted for a key; check_layers_reach_down,
        // check_rock_agrees and check_grid_agrees point their errors at the places found here.
        d_.where.emplace(key, where_of(node.source()));
    }

    // A real number within `range`, and within what the Earth allows when
    // `physical` says; an integer is taken as one.
    std::optional<double> real(const toml::table& table, std::string_view name,
                               const std::string& key, const Range& range,
                               const std::optional<Physical>& physical = std::nullopt) {
        const toml::node* node = table.get(name);
        if (node == nullptr) return std::nullopt;
        note(key, *node);
        double v = 0.0;
        // An integer is accepted as a real number: dip_deg = 45 is read as 45.0.
        if (const auto* i = node->as_integer()) {
            v = static_cast<double>(i->get());
        } else if (const auto* f = node->as_floating_point()) {
            v = f->get();
        } else {
            fail(FaultProblem::wrong_type, where_of(node->source()), key,
                 std::string("expected a number, got ") + type_text(node->type()));
        }
        if (!std::isfinite(v) || !range.holds(v)) {
            fail(FaultProblem::out_of_range, where_of(node->source()), key,
                 std::string("expected ") + range.text + ", got " + number_text(v));
        }
        // Checked only after the range, with inclusive bounds: rigidity_pa = 25 is > 0, so it
        // passes the range and fails here.
        if (physical && (v < physical->low || v > physical->high)) {
            fail(FaultProblem::unphysical, where_of(node->source()), key,
                 "is " + number_text(v) + " " + physical->unit + "; " + physical->range + " " +
                     physical->unit + " (" + physical->typical + " is typical)");
        }
        return v;
    }

    std::optional<std::int32_t> integer(const toml::table& table, std::string_view name,
                                        const std::string& key, std::int64_t high,
                                        const std::string& range_text) {
        const toml::node* node = table.get(name);
        if (node == nullptr) return std::nullopt;
        note(key, *node);
        const auto* i = node->as_integer();
        if (i == nullptr) {
            fail(FaultProblem::wrong_type, where_of(node->source()), key,
                 std::string("expected an integer, got ") + type_text(node->type()));
        }
        // `high` is inclusive; range_text is the caller's wording of the range for the message.
        if (i->get() < 1 || i->get() > high) {
            fail(FaultProblem::out_of_range, where_of(node->source()), key,
                 "expected an integer " + range_text + ", got " + integer_text(i->get()));
        }
        // Every caller's `high` is at most the int32 maximum, so the checked value fits.
        return static_cast<std::int32_t>(i->get());
    }

    void read_grid_size(const toml::table& root, std::string_view key) {
        const auto v =
            integer(root, key, std::string(key), std::numeric_limits<std::int32_t>::max(), ">= 1");
        if (!v) return;
        // Set when either size is given; the one not given keeps what d_.grid started with.
        d_.grid_stated = true;
        (key == "rows" ? d_.grid.nw : d_.grid.nl) = *v;
    }

    void read_hypocentre(const toml::node& node) {
        const toml::table* table = node.as_table();
        if (table == nullptr) {
            fail(FaultProblem::wrong_type, where_of(node.source()), "hypocentre",
                 std::string("expected a table ([hypocentre]), got ") + type_text(node.type()));
        }
        reject_unknown(*table, "hypocentre.", {hypocentre_keys.begin(), hypocentre_keys.end()});
        d_.hypocentre_w = integer(*table, "w", "hypocentre.w", d_.grid.nw,
                                  "from 1 to " + integer_text(d_.grid.nw) + " (rows)");
        d_.hypocentre_l = integer(*table, "l", "hypocentre.l", d_.grid.nl,
                                  "from 1 to " + integer_text(d_.grid.nl) + " (columns)");
        d_.hypocentre_latitude_deg =
            real(*table, "latitude_deg", "hypocentre.latitude_deg", latitude_range);
        d_.hypocentre_longitude_deg =
            real(*table, "longitude_deg", "hypocentre.longitude_deg", longitude_range);
    }

    // Text that a header line holds whole: not empty, no line break; with
    // `one_word`, no blank either.
    std::optional<std::string> text(const toml::table& table, std::string_view name,
                                    const std::string& key, bool one_word) {
        const toml::node* node = table.get(name);
        if (node == nullptr) return std::nullopt;
        note(key, *node);
        const auto* value = node->as_string();
        if (value == nullptr) {
            fail(FaultProblem::wrong_type, where_of(node->source()), key,
                 std::string("expected a string, got ") + type_text(node->type()));
        }
        const std::string& v = value->get();
        // With one_word, a space or tab also counts as a break; otherwise only line breaks do, and
        // a name may hold blanks.
        const char* breaks = one_word ? " \t\r\n\v\f" : "\r\n\v\f";
        // The last test refuses text of blanks alone, such as "  " for a name.
        if (v.empty() || v.find_first_of(breaks) != std::string::npos ||
            v.find_first_not_of(" \t") == std::string::npos) {
            fail(FaultProblem::out_of_range, where_of(node->source()), key,
                 one_word ? "expected one word, without blanks" : "expected text on one line");
        }
        return v;
    }

    void read_event(const toml::node& node) {
        const toml::table* table = node.as_table();
        if (table == nullptr) {
            fail(FaultProblem::wrong_type, where_of(node.source()), "event",
                 std::string("expected a table ([event]), got ") + type_text(node.type()));
        }
        reject_unknown(*table, "event.", {event_keys.begin(), event_keys.end()});
        d_.event_name = text(*table, "name", "event.name", false);
        d_.event_tag = text(*table, "tag", "event.tag", true);
        if (const toml::node* date = table->get("date")) {
            note("event.date", *date);
            const auto* value = date->as_date();
            if (value == nullptr) {
                fail(FaultProblem::wrong_type, where_of(date->source()), "event.date",
                     std::string("expected a date (2011-03-11), got ") + type_text(date->type()));
            }
            const toml::date day = value->get();
            // Stored month first: 2011-03-11 becomes "03/11/2011".
            d_.event_date = format("%02d/%02d/%04d", day.month, day.day, day.year);
        }
    }

    void read_layered(const toml::table& root, const LayeredKey& k) {
        const std::string value_key(k.value_key);
        const std::string table_key(k.table_key);
        const toml::node* table_node = root.get(k.table_key);
        // A single value and a table are exclusive. When both are given, the conflict is reported
        // at the table's place.
        if (const auto v = real(root, k.value_key, value_key, positive, k.physical)) {
            if (table_node != nullptr) {
                fail(FaultProblem::conflict, where_of(table_node->source()), table_key,
                     "expected either " + value_key + " or " + table_key + ", got both");
            }
            d_.*k.member = DepthProfile::uniform(*v);
            return;
        }
        if (table_node == nullptr) return;
        // Noted so that check_layers_reach_down can point at the table.
        note(table_key, *table_node);
        const std::string layer_text =
            "{ to_depth_km = .., " + std::string(k.layer_value) + " = .. }";
        const toml::array* array = table_node->as_array();
        if (array == nullptr) {
            fail(FaultProblem::wrong_type, where_of(table_node->source()), table_key,
                 "expected an array of layers [ " + layer_text + ", .. ], got " +
                     type_text(table_node->type()));
        }
        if (array->empty()) {
            fail(FaultProblem::out_of_range, where_of(table_node->source()), table_key,
                 "expected at least one layer " + layer_text + ", got none");
        }
        std::vector<DepthLayer> layers;
        for (std::size_t i = 0; i < array->size(); ++i) {
            const toml::node& element = *array->get(i);
            const std::string at =
                table_key + "[" + integer_text(static_cast<std::int64_t>(i + 1)) + "]";
            const toml::table* layer = element.as_table();
            if (layer == nullptr) {
                fail(FaultProblem::wrong_type, where_of(element.source()), at,
                     "expected a layer " + layer_text + ", got " + type_text(element.type()));
            }
            // Each layer is keyed by its 1-based place, so an error in the second rigidity layer
            // reads "rigidity[2].pa".
            reject_unknown(*layer, at + ".", {"to_depth_km", k.layer_value});
            // Both keys are read before either is reported missing, so a wrong type or range in
            // the value comes before a missing depth.
            const auto to_depth = real(*layer, "to_depth_km", at + ".to_depth_km", positive);
            const auto value = real(*layer, k.layer_value, at + "." + std::string(k.layer_value),
                                    positive, k.physical);
            if (!to_depth) fail_missing_in_layer(element, at + ".to_depth_km");
            if (!value) fail_missing_in_layer(element, at + "." + std::string(k.layer_value));
            // Depths must strictly increase, as DepthProfile::at's search needs: a second layer
            // ending at the same 5.0 km is refused.
            if (!layers.empty() && *to_depth <= layers.back().to_depth_km) {
                // to_depth_km is present here, since a missing one has already failed above.
                fail(FaultProblem::not_increasing, where_of(layer->get("to_depth_km")->source()),
                     at + ".to_depth_km",
                     "expected more than " + number_text(layers.back().to_depth_km) +
                         " (the layer above ends there), got " + number_text(*to_depth));
            }
            layers.push_back({*to_depth, *value});
        }
        d_.*k.member = DepthProfile::layered(std::move(layers));
    }

    [[noreturn]] void fail_missing_in_layer(const toml::node& layer, std::string key) const {
        fail(FaultProblem::missing, where_of(layer.source()), std::move(key),
             "missing; every layer needs it");
    }

    // Values are taken at subfault centres, so the layers must reach the
    // deepest one; checked once the geometry that places it is known.
    void check_layers_reach_down() {
        // Without the top depth, width or dip, the deepest centre is unknown and this check is
        // skipped.
        if (!d_.top_depth_km || !d_.subfault_width_km || !d_.dip_deg) return;
        // Strike and subfault length are set to 0; the grid, dip, width and top depth are the
        // described ones.
        const FaultGeometry g{d_.grid,         0.0, *d_.dip_deg, 0.0, *d_.subfault_width_km,
                              *d_.top_depth_km};
        const double deepest = centre_depth_km(g, d_.grid.nw);
        for (const LayeredKey& k : layered_keys) {
            const std::optional<DepthProfile>& profile = d_.*k.member;
            // Uniform profiles reach every depth; a layered profile fails when the deepest centre
            // lies below its last layer.
            if (!profile || profile->is_uniform() || profile->at(deepest)) continue;
            const std::string key(k.table_key);
            // where.at finds the table, since read_layered noted it before building the profile.
            fail(FaultProblem::too_shallow, d_.where.at(key), key,
                 "expected layers down to at least " + format("%.6g", deepest) +
                     " km (the deepest subfault centre), got layers down to " +
                     number_text(profile->layers().back().to_depth_km) + " km");
        }
    }

    // Where rigidity, Vs and density are all given, density * Vs^2 is the
    // rigidity at every depth: checked at each depth where one of them
    // changes, and just below it.
    void check_rock_agrees() {
        if (!d_.rigidity_pa || !d_.vs_km_s || !d_.density_g_cm3) return;
        // Depth 0 is included, so three uniform profiles are still compared once.
        std::vector<double> depths{0.0};
        for (const LayeredKey& k : layered_keys) {
            // All three profiles exist here (checked above), so the dereference has a value.
            for (const DepthLayer& layer : (d_.*k.member)->layers()) {
                depths.push_back(layer.to_depth_km);
                // The depth just below each boundary falls in the next layer: 5.0 km checks the
                // layer ending there, and the next double above 5.0 checks the one beneath.
                depths.push_back(std::nextafter(layer.to_depth_km, inf));
            }
        }
        std::sort(depths.begin(), depths.end());
        for (double depth : depths) {
            const std::optional<double> mu = d_.rigidity_pa->at(depth);
            const std::optional<double> vs = d_.vs_km_s->at(depth);
            const std::optional<double> rho = d_.density_g_cm3->at(depth);
            // A depth beyond any layered profile is skipped; reaching deep enough is
            // check_layers_reach_down's concern.
            if (!mu || !vs || !rho) continue;
            const double from_rock = rigidity_pa_of(*vs, *rho);
            if (std::abs(from_rock - *mu) <= rock_agreement * *mu) continue;
            // The error points at whichever form of rigidity was given.
            const std::string key = d_.rigidity_pa->is_uniform() ? "rigidity_pa" : "rigidity";
            const auto at = d_.where.find(key);
            const bool everywhere = d_.rigidity_pa->is_uniform() && d_.vs_km_s->is_uniform() &&
                                    d_.density_g_cm3->is_uniform();
            // When all three are uniform they disagree everywhere, so no depth is named.
            const std::string where = everywhere ? "" : format("at %.6g km, ", depth);
            fail(
                FaultProblem::contradiction, at != d_.where.end() ? at->second : nowhere, key,
                where + format("density %.6g g/cm3 and Vs %.6g km/s give a rigidity of %.6g Pa "
                               "(density * Vs^2), %.3g %% from the %.6g Pa given; readers of "
                               "SRF take density * Vs^2",
                               *rho, *vs, from_rock, 100.0 * std::abs(from_rock - *mu) / *mu, *mu));
        }
    }

    FaultDescription d_;
};

}  // namespace

// value() throws std::bad_optional_access for any absent key, so call this only after require with
// plane or positions.
FaultGeometry FaultDescription::geometry() const {
    return {grid,
            strike_deg.value(),
            dip_deg.value(),
            subfault_length_km.value(),
            subfault_width_km.value(),
            top_depth_km.value()};
}

// Throws std::bad_optional_access like geometry(); require with positions checks all four keys
// first.
HypocentreLocation FaultDescription::hypocentre() const {
    return {hypocentre_w.value(), hypocentre_l.value(), hypocentre_latitude_deg.value(),
            hypocentre_longitude_deg.value()};
}

// Only TOML syntax errors and Stop become a ParsedFault error; any other exception passes to the
// caller.
ParsedFault parse_fault_description(std::string_view text, std::string_view source) {
    try {
        const toml::table root = toml::parse(text, source);
        return {Reader(source).read(root), std::nullopt};
    } catch (const toml::parse_error& e) {
        return {std::nullopt, make_error(FaultProblem::syntax, source, where_of(e.source()), "",
                                         "not TOML: " + std::string(e.description()))};
    } catch (const Stop& stop) {
        return {std::nullopt, stop.error};
    }
}

ParsedFault load_fault_description(const std::filesystem::path& path) {
    const std::string source = path.string();
    std::string text;
    std::FILE* f = std::fopen(source.c_str(), "rb");
    // errno is saved straight after fopen, before other calls can change it.
    int error = errno;
    if (f != nullptr) {
        std::array<char, 4096> buf{};
        std::size_t n = 0;
        while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0)
            text.append(buf.data(), n);
        // A folder opens, and fails at the first read.
        error = std::ferror(f) != 0 ? errno : 0;
        std::fclose(f);
    }
    // On a failed read, the text gathered so far is dropped and only the error is returned.
    if (f == nullptr || error != 0) {
        return {std::nullopt, make_error(FaultProblem::unreadable, source, nowhere, "",
                                         std::string("cannot read: ") + std::strerror(error))};
    }
    return parse_fault_description(text, source);
}

// Returns the first missing key in a fixed order (plane and positions, then times, then moment),
// or nothing when every need is met.
std::optional<FaultError> require(const FaultDescription& d, Needs needs) {
    const auto missing = [&](const char* key, const char* who) {
        return make_error(FaultProblem::missing, d.source, nowhere, key,
                          std::string("missing; ") + who);
    };
    const auto lacks = [](const auto& v) { return !v.has_value(); };
    if (needs.positions || needs.plane) {
        const char* who = "positions need it";
        const std::array<std::pair<const char*, bool>, 9> keys{{
            {"strike_deg", lacks(d.strike_deg)},
            {"dip_deg", lacks(d.dip_deg)},
            {"subfault_length_km", lacks(d.subfault_length_km)},
            {"subfault_width_km", lacks(d.subfault_width_km)},
            {"top_depth_km", lacks(d.top_depth_km)},
            {"hypocentre.w", lacks(d.hypocentre_w)},
            {"hypocentre.l", lacks(d.hypocentre_l)},
            {"hypocentre.latitude_deg", lacks(d.hypocentre_latitude_deg)},
            {"hypocentre.longitude_deg", lacks(d.hypocentre_longitude_deg)},
        }};
        // The plane's keys come first, then the hypocentre's place on the Earth.
        const std::size_t checked = needs.positions ? keys.size() : keys.size() - 2;
        // With plane alone, the first seven keys are checked, hypocentre.w and hypocentre.l
        // included; latitude and longitude are needed only for positions.
        for (std::size_t i = 0; i < checked; ++i) {
            if (keys[i].second) return missing(keys[i].first, who);
        }
    }
    if (needs.times && !d.sample_interval_s) {
        return missing("sample_interval_s", "times need it");
    }
    if (needs.moment) {
        const char* who = "the moment needs it";
        if (!d.subfault_length_km) return missing("subfault_length_km", who);
        if (!d.subfault_width_km) return missing("subfault_width_km", who);
        if (!d.rigidity_pa) {
            return missing("rigidity_pa", "the moment needs it, or a rigidity table by depth");
        }
        // A rigidity by depth is read at subfault centres, which need the dip and top depth; a
        // uniform one does not.
        if (!d.rigidity_pa->is_uniform()) {
            const char* depth_who = "a rigidity that changes with depth needs it";
            if (!d.dip_deg) return missing("dip_deg", depth_who);
            if (!d.top_depth_km) return missing("top_depth_km", depth_who);
        }
    }
    return std::nullopt;
}

std::optional<FaultError> check_grid_agrees(const FaultDescription& d, GridShape in_use) {
    const std::array<std::tuple<const char*, std::int32_t, std::int32_t>, 2> sizes{{
        {"rows", d.grid.nw, in_use.nw},
        {"columns", d.grid.nl, in_use.nl},
    }};
    // Rows are compared before columns, and only the first mismatch is reported.
    for (const auto& [key, described, used] : sizes) {
        if (described == used) continue;
        const auto at = d.where.find(key);
        const bool stated = at != d.where.end();
        std::string text = "expected ";
        // With --grid 18x30 and rows = 20, the text reads "expected 18 as --grid 18x30 gives, got
        // 20".
        text.append(integer_text(used)).append(" as --grid ");
        text.append(integer_text(in_use.nw)).append("x").append(integer_text(in_use.nl));
        text.append(" gives, got ");
        // A size absent from the file is marked as the default, and the error has no line.
        text.append(integer_text(described)).append(stated ? "" : " (the default)");
        return make_error(FaultProblem::grid_mismatch, d.source, stated ? at->second : nowhere, key,
                          text);
    }
    return std::nullopt;
}

std::optional<FaultError> settle_grid(const FaultDescription& d, bool grid_given,
                                      GridShape& shape) {
    // With --grid given, the shape stays as it is and the description must agree; otherwise the
    // description's grid is taken, even when it stated no size.
    if (grid_given) return check_grid_agrees(d, shape);
    shape = d.grid;
    return std::nullopt;
}

}  // namespace rate::inspect
