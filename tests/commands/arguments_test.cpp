// rate-inspect's command line, parsed in-process: what each command takes,
// its defaults, and the form of every refusal.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "commands/command_line.hpp"
#include "support/test_support.hpp"

namespace {

using namespace rate::inspect;

// Named files must exist; tests run where "model.dat" does.
class InspectArguments : public ::testing::Test {
protected:
    // Writes the two empty files that the cases name most often, then moves into the temporary
    // directory, so every relative name in the tables resolves there. The refusals that catch an
    // output over its own input compare "./model.dat" and "./model.csv" with these files.
    InspectArguments() {
        rate::testing::write_file(dir_ / "model.dat", "");
        rate::testing::write_file(dir_ / "model.csv", "");
        // The working directory belongs to the whole process, so each test built on this fixture
        // runs with the temporary directory as its current path until the destructor puts the old
        // one back.
        std::filesystem::current_path(dir_.path());
    }
    // The destructor body runs before the members are destroyed, so the process has left the
    // temporary directory by the time dir_ is torn down.
    ~InspectArguments() override { std::filesystem::current_path(previous_); }

private:
    // Declared before dir_, so it is initialised first and captures the directory in use before
    // the constructor body changes it.
    std::filesystem::path previous_ = std::filesystem::current_path();
    rate::testing::TempDir dir_;
};

// One command line that must parse to a run, and the options it must produce. The name becomes the
// test's name, so it may hold only letters, digits and underscores.
struct Accepted {
    const char* name;
    std::vector<std::string> args;
    // Compared with the parse result both by the alternative it holds and by ==, so the command
    // and every option value must match.
    CommandOptions expected;
};

// Lets gtest print a failing parameter by its name alone instead of a byte dump of the whole
// struct.
void PrintTo(const Accepted& c, std::ostream* os) {
    *os << c.name;
}

// A command's options with the defaults, changed by `change`.
template <typename Options, typename Change>
CommandOptions with(Options o, Change change) {
    // `o` is a copy of the defaults, so each case states only what differs from them. For example,
    // with(ConvertOptions{}, set output to "-") is a ConvertOptions whose other fields keep their
    // defaults, converted to CommandOptions on return.
    change(o);
    return o;
}

// --grid given as ROWSxCOLUMNS.
void grid(InputOptions& input, rate::GridShape shape) {
    // Sets both things a parse with --grid records, the shape and the flag saying it was given, so
    // the expected value matches such a parse on both.
    input.grid = shape;
    input.grid_given = true;
}

// Each row is parsed as it stands. A row whose expected value is a bare default, such as
// convert_defaults, checks that nothing given means nothing changed.
const Accepted accepted[] = {
    {"convert_defaults", {"convert"}, ConvertOptions{}},
    {"convert_file_output_grid",
     {"convert", "model.dat", "-o", "model.csv", "--grid", "2x3"},
     with(ConvertOptions{},
          [](ConvertOptions& o) {
              // The positional FILE of convert goes to input.file, a single name, while check and
              // summary collect theirs in `files`.
              o.input.file = "model.dat";
              o.output = "model.csv";
              grid(o.input, {2, 3});
          })},
    {"convert_to_standard_output",
     {"convert", "--output=-"},
     with(ConvertOptions{}, [](ConvertOptions& o) { o.output = "-"; })},
    {"grid_with_capital_x",
     {"check", "--grid=4X5"},
     with(CheckOptions{},
          [](CheckOptions& o) {
              // "4X5" with a capital X parses the same as "4x5".
              grid(o.input, {4, 5});
          })},
    // The largest size an index of the grid holds.
    {"grid_of_largest_index",
     {"check", "--grid", "2147483647x1"},
     with(CheckOptions{},
          [](CheckOptions& o) {
              // 2147483647 is 2^31 − 1. The refused case grid_beyond_an_index gives one more and
              // must fail with the usual --grid message.
              grid(o.input, {2147483647, 1});
          })},
    {"check_strict",
     {"check", "--strict", "model.dat"},
     with(CheckOptions{},
          [](CheckOptions& o) {
              // --strict is a switch with no value, so "model.dat" after it is taken as FILE and
              // not as its argument.
              o.input.strict = true;
              o.files = {"model.dat"};
          })},
    {"summary_csv_with_moment",
     {"summary", "--csv", "--rigidity=3e10", "--area", "4e6"},
     with(SummaryOptions{},
          [](SummaryOptions& o) {
              // "--rigidity=3e10" and "--area 4e6" show the joined and the separate forms of a
              // value; both take exponent notation.
              o.csv = true;
              o.rigidity_pa = 3e10;
              o.area_m2 = 4e6;
          })},
    {"snapshots_defaults", {"snapshots"}, SnapshotsOptions{}},
    // The format from the content unless named; the area may come from FILE.
    {"summary_of_an_fsp_named_so",
     {"summary", "model.txt", "--input-format", "fsp", "--rigidity", "3e10"},
     with(SummaryOptions{},
          [](SummaryOptions& o) {
              // The .txt name does not set the format; only --input-format does, here setting fsp.
              o.files = {"model.txt"};
              o.input.input_format = rate::inspect::ModelFormat::fsp;
              o.rigidity_pa = 3e10;
          })},
    {"export_srf_of_an_fsp",
     {"export", "model.fsp", "--format", "srf"},
     with(ExportOptions{},
          [](ExportOptions& o) {
              // With no -o, the output is FILE's name with the format's extension in place of its
              // own: model.fsp becomes model.srf.
              o.input.file = "model.fsp";
              o.format = ExportFormat::srf;
              o.output = "model.srf";
          })},
    // B borrows A's description and grid unless given its own.
    {"compare_with_one_description",
     {"compare", "a.dat", "b.srf", "--fault", "f.toml", "--grid", "2x3", "--csv"},
     with(rate::inspect::CompareOptions{},
          [](rate::inspect::CompareOptions& o) {
              // --fault and --grid given once reach both models, so A and B expect the same
              // description and the same shape.
              o.a.file = "a.dat";
              o.b.file = "b.srf";
              o.a.fault = o.b.fault = "f.toml";
              grid(o.a, {2, 3});
              grid(o.b, {2, 3});
              o.csv = true;
          })},
    {"summary_with_fault",
     {"summary", "--fault", "fault.toml"},
     with(SummaryOptions{}, [](SummaryOptions& o) { o.input.fault = "fault.toml"; })},
    // OUT by default: FILE's name without its folder, the format's extension.
    {"export_defaults",
     {"export", "--format", "csv"},
     with(ExportOptions{}, [](ExportOptions& o) { o.output = "rateA.csv"; })},
    {"export_netcdf_of_a_file_elsewhere",
     {"export", "./model.dat", "--format=netcdf", "--fault", "f.toml", "--grid", "2x3"},
     with(ExportOptions{},
          [](ExportOptions& o) {
              // The default output drops the folder: "./model.dat" becomes "model.nc" in the
              // current directory, .nc being netcdf's extension.
              o.input.file = "./model.dat";
              o.format = ExportFormat::netcdf;
              o.output = "model.nc";
              o.input.fault = "f.toml";
              grid(o.input, {2, 3});
          })},
    {"export_srf_for_strict_readers",
     {"export", "--format", "srf", "--fault", "f.toml", "--one-component", "--srf-version", "1.0",
      "--no-plane", "-o", "-"},
     with(ExportOptions{},
          [](ExportOptions& o) {
              // "-o -" sends the export to standard output. The three switches fill the SRF layout
              // in the order slip, version, plane.
              o.format = ExportFormat::srf;
              o.output = "-";
              o.input.fault = "f.toml";
              o.srf = {SrfSlip::one_component, SrfVersion::v1_0, SrfPlane::none};
          })},
    // A reader's name stands for its whole layout.
    {"export_srf_for_seissol",
     {"export", "--format", "srf", "--fault", "f.toml", "--for", "seissol"},
     with(ExportOptions{},
          [](ExportOptions& o) {
              // --for seissol sets exactly the plane and the padding, leaving the other SRF fields
              // at their defaults. Since no FILE is given, the output name comes from rateA.
              o.format = ExportFormat::srf;
              o.output = "rateA.srf";
              o.input.fault = "f.toml";
              o.srf = {.plane = SrfPlane::none, .padded = true};
          })},
    {"export_srf_for_instaseis",
     {"export", "--format", "srf", "--fault", "f.toml", "--for", "instaseis"},
     with(ExportOptions{},
          [](ExportOptions& o) {
              // The instaseis layout is the same one the explicit switches give in
              // export_srf_for_strict_readers.
              o.format = ExportFormat::srf;
              o.output = "rateA.srf";
              o.input.fault = "f.toml";
              o.srf = {SrfSlip::one_component, SrfVersion::v1_0, SrfPlane::none};
          })},
    {"export_fsp",
     {"export", "--format", "fsp", "--fault", "f.toml"},
     with(ExportOptions{},
          [](ExportOptions& o) {
              // Even for fsp, the default output name is rateA with the format's own extension.
              o.format = ExportFormat::fsp;
              o.output = "rateA.fsp";
              o.input.fault = "f.toml";
          })},
    {"final_slip_defaults", {"final-slip"}, FinalSlipOptions{}},
    {"moment_rate_defaults", {"moment-rate"}, MomentRateOptions{}},
    {"snapshots_every_option",
     {"snapshots", "model.dat", "-o", "out/Slip.PDF", "--fault", "f.toml", "--windows", "1-40:3",
      "--max", "2.5", "--final-max=6"},
     with(SnapshotsOptions{},
          [](SnapshotsOptions& o) {
              // The picture's format follows OUT's extension, and the capital ".PDF" still means
              // pdf. "1-40:3" becomes first 1, last 40, step 3, and "--final-max=6" becomes 6.0.
              o.picture.input.file = "model.dat";
              o.picture.input.fault = "f.toml";
              o.picture.output = "out/Slip.PDF";
              o.picture.format = FigureFormat::pdf;
              o.windows = WindowSelection{1, 40, 3};
              o.window_max_m = 2.5;
              o.final_max_m = 6.0;
          })},
    // How a picture prints: a column's width, the text's size, a PNG's dpi, a title.
    {"picture_for_a_single_column",
     {"final-slip", "--column", "single", "--font-size", "7.5", "--dpi", "600", "--title",
      "Tohoku"},
     with(FinalSlipOptions{},
          [](FinalSlipOptions& o) {
              // The style fields are width in cm, font size in pt, dpi and title. --column single
              // stands for the width single_column_cm.
              o.picture.style = {single_column_cm, 7.5, 600, "Tohoku"};
          })},
    {"picture_of_a_width_and_no_title",
     {"moment-rate", "--width=12.5", "--title", ""},
     with(MomentRateOptions{},
          [](MomentRateOptions& o) {
              // Only the width and an explicit empty title are given here, so 9.0 and 300 are the
              // values the style holds when --font-size and --dpi are absent.
              o.picture.style = {12.5, 9.0, 300, ""};
          })},
    // An animation's format is OUT's extension; a screen's 96 dpi unless asked.
    {"snapshots_animated",
     {"snapshots", "--animate", "-o", "rupture.webp", "--windows", "2-9"},
     with(SnapshotsOptions{},
          [](SnapshotsOptions& o) {
              // --animate takes its format from OUT's extension (.webp) and lowers the dpi to 96.
              // "2-9" with no ":S" gets step 1.
              o.picture.output = "rupture.webp";
              o.picture.style.dpi = 96;
              o.animate = true;
              o.animation = AnimationFormat::webp;
              o.windows = WindowSelection{2, 9, 1};
          })},
    {"map_of_a_fault",
     {"map", "--fault", "f.toml", "-o", "map.pdf", "--max", "3"},
     with(MapOptions{},
          [](MapOptions& o) {
              // --max for map caps its scale at 3.0. The pdf format again comes from "map.pdf".
              o.picture.input.fault = "f.toml";
              o.picture.output = "map.pdf";
              o.picture.format = FigureFormat::pdf;
              o.max_m = 3.0;
          })},
    // final-slip's --max caps its one map, the final slip.
    {"final_slip_max",
     {"final-slip", "-o", "slip.png", "--max", "4"},
     with(FinalSlipOptions{},
          [](FinalSlipOptions& o) {
              // With an extension on OUT and no --format, format_name stays empty and only the
              // format is set, here png.
              o.picture.output = "slip.png";
              o.picture.format = FigureFormat::png;
              o.max_m = 4.0;
          })},
    {"picture_to_standard_output_is_svg",
     {"moment-rate", "-o", "-"},
     with(MomentRateOptions{}, [](MomentRateOptions& o) { o.picture.output = "-"; })},
    {"picture_to_standard_output_as_png",
     {"final-slip", "-o", "-", "--format", "png"},
     with(FinalSlipOptions{},
          [](FinalSlipOptions& o) {
              // "-" has no extension, so the format comes from --format alone, which is kept both
              // as the given word and as the parsed value.
              o.picture.output = "-";
              o.picture.format_name = "png";
              o.picture.format = FigureFormat::png;
          })},
    {"format_agreeing_with_the_extension",
     {"moment-rate", "-o", "rate.pdf", "--format=pdf"},
     with(MomentRateOptions{},
          [](MomentRateOptions& o) {
              // A --format that agrees with the extension is accepted, and its word is recorded as
              // it was given.
              o.picture.output = "rate.pdf";
              o.picture.format_name = "pdf";
              o.picture.format = FigureFormat::pdf;
          })},
};

// Each parameterised case gets the fixture's temporary directory and files.
class Accepts : public InspectArguments, public ::testing::WithParamInterface<Accepted> {};

// The alternative index is checked before == so that a parse that picked the wrong command fails
// on a readable number. == is in EXPECT_TRUE so gtest does not need to print the options.
TEST_P(Accepts, TheOptionsItWasGiven) {
    const Accepted& c = GetParam();
    const Parsed p = parse_arguments(c.args);
    // ASSERT stops the case here, since its options are not worth comparing after a refusal. The
    // parser's text is printed, as it holds the reason.
    ASSERT_EQ(p.action, Parsed::Action::run) << p.text;
    EXPECT_EQ(p.options.index(), c.expected.index());
    EXPECT_TRUE(p.options == c.expected);
}

// The name lambda makes each case's name, such as
// "Cases/Accepts.TheOptionsItWasGiven/convert_defaults", follow its row.
INSTANTIATE_TEST_SUITE_P(Cases, Accepts, ::testing::ValuesIn(accepted),
                         [](const auto& info) { return std::string(info.param.name); });

// One command line that must be refused, with the start of its message and its exact usage line.
struct Refused {
    const char* name;
    std::vector<std::string> args;
    // Matched as a prefix, so the real message may go on after it.
    const char* message;  // the line after "rate-inspect: "
    const char* usage;    // the usage line that follows it
};

// Prints only the case name, for the same reason as the PrintTo for Accepted.
void PrintTo(const Refused& c, std::ostream* os) {
    *os << c.name;
}

// Shared by every malformed --grid case: no rows, no columns, three sizes, a sign, and a size past
// 2^31 − 1.
constexpr const char* grid_form =
    "--grid: needs ROWSxCOLUMNS, two whole numbers from 1 up such as 22x43";

// The usage line differs by command: commands with "[FILE...]" take many files, those with
// "[FILE]" at most one, and compare takes "A B".
const Refused refused[] = {
    {"no_command", {}, "no command given", "usage: rate-inspect [OPTIONS] SUBCOMMAND"},
    {"unknown_command",
     {"draw"},
     "unknown command 'draw'",
     "usage: rate-inspect [OPTIONS] SUBCOMMAND"},
    {"grid_of_no_rows",
     {"check", "--grid", "0x43"},
     grid_form,
     "usage: rate-inspect check [OPTIONS] [FILE...]"},
    {"grid_without_columns",
     {"summary", "--grid", "22x"},
     grid_form,
     "usage: rate-inspect summary [OPTIONS] [FILE...]"},
    {"grid_of_three_sizes",
     {"convert", "--grid", "2x3x4"},
     grid_form,
     "usage: rate-inspect convert [OPTIONS] [FILE]"},
    {"grid_with_a_sign",
     {"snapshots", "--grid=2x-3"},
     grid_form,
     "usage: rate-inspect snapshots [OPTIONS] [FILE]"},
    // One more than an index of the grid holds.
    {"grid_beyond_an_index",
     {"check", "--grid", "2147483648x1"},
     grid_form,
     "usage: rate-inspect check [OPTIONS] [FILE...]"},
    {"grid_given_twice",
     {"check", "--grid", "2x2", "--grid", "3x3"},
     "--grid: At Most 1",
     "usage: rate-inspect check [OPTIONS] [FILE...]"},
    {"negative_area",
     {"summary", "--area", "-4", "--rigidity", "1"},
     "--area: needs a positive number, not '-4'",
     "usage: rate-inspect summary [OPTIONS] [FILE...]"},
    {"zero_rigidity",
     {"summary", "--area", "4", "--rigidity", "0"},
     "--rigidity: needs a positive number, not '0'",
     "usage: rate-inspect summary [OPTIONS] [FILE...]"},
    // What CLI11's PositiveNumber lets through on its own.
    {"area_not_a_number",
     {"summary", "--area", "nan", "--rigidity", "1"},
     "--area: needs a positive number, not 'nan'",
     "usage: rate-inspect summary [OPTIONS] [FILE...]"},
    {"infinite_rigidity",
     {"summary", "--area", "1", "--rigidity=inf"},
     "--rigidity: needs a positive number, not 'inf'",
     "usage: rate-inspect summary [OPTIONS] [FILE...]"},
    {"csv_for_check",
     {"check", "--csv"},
     "check has no option --csv",
     "usage: rate-inspect check [OPTIONS] [FILE...]"},
    {"csv_for_convert",
     {"convert", "--csv"},
     "convert has no option --csv",
     "usage: rate-inspect convert [OPTIONS] [FILE]"},
    // Named, not taken for a stray word with the next word as FILE.
    {"option_of_another_command_before_file",
     {"check", "--fault", "f.toml", "model.dat"},
     "check has no option --fault",
     "usage: rate-inspect check [OPTIONS] [FILE...]"},
    {"unknown_short_option_with_its_value_joined",
     {"summary", "-xvalue", "model.dat"},
     "summary has no option -x",
     "usage: rate-inspect summary [OPTIONS] [FILE...]"},
    {"two_files_for_a_picture",
     {"snapshots", "model.dat", "model.dat"},
     "The following argument was not expected: model.dat",
     "usage: rate-inspect snapshots [OPTIONS] [FILE]"},
    {"output_over_its_input",
     {"convert", "model.dat", "-o", "./model.dat"},
     "--output: './model.dat' is FILE itself, which it would replace",
     "usage: rate-inspect convert [OPTIONS] [FILE]"},
    // Another name for the same file is the same file.
    {"output_over_its_fault_description",
     {"export", "model.dat", "--format", "srf", "--fault", "model.csv", "-o", "./model.csv"},
     "--output: './model.csv' is the fault description itself, which it would replace",
     "usage: rate-inspect export [OPTIONS] [FILE]"},
    {"picture_over_its_input",
     {"snapshots", "model.dat", "-o", "model.dat"},
     "--output: 'model.dat' is FILE itself, which it would replace",
     "usage: rate-inspect snapshots [OPTIONS] [FILE]"},
    {"empty_output",
     {"convert", "-o", ""},
     "--output: needs a file name",
     "usage: rate-inspect convert [OPTIONS] [FILE]"},
    {"output_without_name",
     {"snapshots", "-o"},
     "--output: 1 required OUT missing",
     "usage: rate-inspect snapshots [OPTIONS] [FILE]"},
    // One fault at a time: a description, or a one-layer fault.
    {"fault_and_rigidity",
     {"summary", "--fault", "f.toml", "--rigidity", "3e10", "--area", "4e6"},
     "--rigidity excludes --fault",
     "usage: rate-inspect summary [OPTIONS] [FILE...]"},
    // The description's word: the two exclude each other, whatever else is given.
    {"fault_and_rigidity_without_area",
     {"summary", "--fault", "f.toml", "--rigidity", "3e10"},
     "--rigidity excludes --fault: the description holds the rock",
     "usage: rate-inspect summary [OPTIONS] [FILE...]"},
    // Not the description's file name.
    {"option_where_a_value_is_due",
     {"summary", "--fault", "--rigidity", "3e10"},
     "--fault expects a value, not the option --rigidity",
     "usage: rate-inspect summary [OPTIONS] [FILE...]"},
    {"mistyped_option",
     {"summary", "--falt", "f.toml"},
     "summary has no option --falt; did you mean --fault?",
     "usage: rate-inspect summary [OPTIONS] [FILE...]"},
    {"empty_fault",
     {"summary", "--fault", ""},
     "--fault: needs a file name",
     "usage: rate-inspect summary [OPTIONS] [FILE...]"},
    {"export_without_format",
     {"export"},
     "--format is required",
     "usage: rate-inspect export [OPTIONS] [FILE]"},
    {"compare_of_one_model",
     {"compare", "a.dat"},
     "B is required",
     "usage: rate-inspect compare [OPTIONS] A B"},
    {"unknown_input_format",
     {"summary", "--input-format", "srf2"},
     "--input-format: srf2 not in {rate,fsp,srf,netcdf}",
     "usage: rate-inspect summary [OPTIONS] [FILE...]"},
    {"input_format_for_convert",
     {"convert", "--input-format", "fsp"},
     "convert has no option --input-format",
     "usage: rate-inspect convert [OPTIONS] [FILE]"},
    {"unknown_format",
     {"export", "--format", "hdf5"},
     "--format: needs one of csv, netcdf, srf, fsp, not 'hdf5'",
     "usage: rate-inspect export [OPTIONS] [FILE]"},
    {"one_component_for_fsp",
     {"export", "--format", "fsp", "--fault", "f.toml", "--one-component"},
     "--one-component: only with --format srf, not fsp",
     "usage: rate-inspect export [OPTIONS] [FILE]"},
    {"srf_version_for_csv",
     {"export", "--format", "csv", "--srf-version", "1.0"},
     "--srf-version: only with --format srf, not csv",
     "usage: rate-inspect export [OPTIONS] [FILE]"},
    {"for_fsp",
     {"export", "--format", "fsp", "--fault", "f.toml", "--for", "seissol"},
     "--for: only with --format srf, not fsp",
     "usage: rate-inspect export [OPTIONS] [FILE]"},
    {"unknown_reader",
     {"export", "--format", "srf", "--fault", "f.toml", "--for", "sw4"},
     "--for: needs one of generic, seissol, faultplane, instaseis, not 'sw4'",
     "usage: rate-inspect export [OPTIONS] [FILE]"},
    // A reader's layout is whole: a switch would change it behind its name.
    {"reader_and_switch",
     {"export", "--format", "srf", "--fault", "f.toml", "--for", "seissol", "--no-plane"},
     "--for excludes --no-plane",
     "usage: rate-inspect export [OPTIONS] [FILE]"},
    {"no_plane_for_netcdf",
     {"export", "--format", "netcdf", "--no-plane"},
     "--no-plane: only with --format srf, not netcdf",
     "usage: rate-inspect export [OPTIONS] [FILE]"},
    {"unknown_srf_version",
     {"export", "--format", "srf", "--fault", "f.toml", "--srf-version", "3"},
     "--srf-version: needs 1.0 or 2.0, not '3'",
     "usage: rate-inspect export [OPTIONS] [FILE]"},
    // model.csv --format csv would write model.csv in its own place.
    {"default_export_over_its_input",
     {"export", "model.csv", "--format", "csv"},
     "the default output 'model.csv' is FILE itself, which it would replace; name another with -o",
     "usage: rate-inspect export [OPTIONS] [FILE]"},
    // The extension chooses the format, so a picture's name must have one.
    {"picture_of_another_extension",
     {"final-slip", "model.dat", "-o", "slip.jpg"},
     "--output: 'slip.jpg' needs the extension .svg, .pdf or .png, which chooses the format",
     "usage: rate-inspect final-slip [OPTIONS] [FILE]"},
    {"picture_without_extension",
     {"moment-rate", "-o", "rate"},
     "--output: 'rate' needs the extension .svg, .pdf or .png, which chooses the format",
     "usage: rate-inspect moment-rate [OPTIONS] [FILE]"},
    // The default name is a picture's too: the check is on what is written.
    {"format_against_the_default_name",
     {"snapshots", "--format", "png"},
     "--format: png disagrees with --output 'snapshots.svg'",
     "usage: rate-inspect snapshots [OPTIONS] [FILE]"},
    {"format_unknown",
     {"final-slip", "-o", "-", "--format", "jpg"},
     "--format: jpg not in {svg,pdf,png}",
     "usage: rate-inspect final-slip [OPTIONS] [FILE]"},
    {"windows_backwards",
     {"snapshots", "--windows=9-3"},
     "--windows: the last window comes before the first at character 3 of '9-3'",
     "usage: rate-inspect snapshots [OPTIONS] [FILE]"},
    {"windows_of_no_step",
     {"snapshots", "--windows", "1-9:0"},
     "--windows: the step must be at least 1 at character 5 of '1-9:0'",
     "usage: rate-inspect snapshots [OPTIONS] [FILE]"},
    {"windows_for_final_slip",
     {"final-slip", "model.dat", "--windows", "1-3"},
     "final-slip has no option --windows",
     "usage: rate-inspect final-slip [OPTIONS] [FILE]"},
    {"final_max_for_final_slip",
     {"final-slip", "model.dat", "--final-max", "3"},
     "final-slip has no option --final-max",
     "usage: rate-inspect final-slip [OPTIONS] [FILE]"},
    {"max_of_zero",
     {"snapshots", "--max", "0"},
     "--max: needs a positive number, not '0'",
     "usage: rate-inspect snapshots [OPTIONS] [FILE]"},
    {"max_for_moment_rate",
     {"moment-rate", "model.dat", "--max", "3"},
     "moment-rate has no option --max",
     "usage: rate-inspect moment-rate [OPTIONS] [FILE]"},
    {"animation_of_a_pictures_extension",
     {"snapshots", "--animate", "-o", "rupture.png"},
     "--animate: --output 'rupture.png' needs the extension .gif or .webp, which chooses the "
     "format",
     "usage: rate-inspect snapshots [OPTIONS] [FILE]"},
    {"width_and_column",
     {"snapshots", "--width", "10", "--column", "double"},
     "--width excludes --column",
     "usage: rate-inspect snapshots [OPTIONS] [FILE]"},
    {"column_unknown",
     {"final-slip", "--column", "triple"},
     "--column: triple not in {single,double}",
     "usage: rate-inspect final-slip [OPTIONS] [FILE]"},
    {"width_beyond_a_page",
     {"final-slip", "--width", "61"},
     "--width: needs a width in cm from 4 to 60, not '61'",
     "usage: rate-inspect final-slip [OPTIONS] [FILE]"},
    // Text smaller than 6 pt is not legible in print.
    {"font_too_small",
     {"snapshots", "--font-size", "5.5"},
     "--font-size: needs a size in pt from 6 to 24, not '5.5'",
     "usage: rate-inspect snapshots [OPTIONS] [FILE]"},
    {"font_not_a_number",
     {"snapshots", "--font-size", "nan"},
     "--font-size: needs a size in pt from 6 to 24, not 'nan'",
     "usage: rate-inspect snapshots [OPTIONS] [FILE]"},
    {"dpi_too_low",
     {"moment-rate", "--dpi", "20"},
     "--dpi: Value 20 not in range 50 to 1200",
     "usage: rate-inspect moment-rate [OPTIONS] [FILE]"},
    {"fault_without_name",
     {"final-slip", "--fault="},
     "--fault: 1 required F.toml missing",
     "usage: rate-inspect final-slip [OPTIONS] [FILE]"},
};

class Refuses : public InspectArguments, public ::testing::WithParamInterface<Refused> {};

TEST_P(Refuses, WithTheReasonAndTheCommandsUsage) {
    const Refused& c = GetParam();
    // A refusal is reported as the usage_error action carrying its text, rather than by exiting.
    const Parsed p = parse_arguments(c.args);
    ASSERT_EQ(p.action, Parsed::Action::usage_error);
    // Splits the text at each '\n'. For "a\nb\nc\n", `at` goes 0, 2, 4 and then 6, which equals
    // the size, so the loop ends with three lines and no empty fourth one.
    const std::vector<std::string> lines = [&] {
        std::vector<std::string> out;
        for (std::size_t at = 0; at < p.text.size();) {
            const std::size_t end = p.text.find('\n', at);
            out.push_back(p.text.substr(at, end - at));
            at = end + 1;
        }
        return out;
    }();
    // Exactly three lines: the reason, the command's usage, and a pointer to help.
    ASSERT_EQ(lines.size(), 3u) << p.text;
    // A prefix match lets both fault_and_rigidity cases pass, although the message of one starts
    // the message of the other.
    EXPECT_TRUE(lines[0].starts_with(std::string("rate-inspect: ") + c.message)) << lines[0];
    EXPECT_EQ(lines[1], c.usage);
    EXPECT_TRUE(lines[2].starts_with("run 'rate-inspect")) << lines[2];
}

INSTANTIATE_TEST_SUITE_P(Cases, Refuses, ::testing::ValuesIn(refused),
                         [](const auto& info) { return std::string(info.param.name); });

// Help comes from the definition that parses: every option a command takes
// is in its help, -h included.
TEST_F(InspectArguments, HelpOfEachCommandNamesEveryOptionItTakes) {
    // Each command and the spellings its help must contain, as help prints them with their value
    // names.
    const struct {
        const char* command;
        std::vector<const char*> options;
    } commands[] = {
        {"convert", {"-h,--help", "-o,--output OUT", "--grid ROWSxCOLUMNS"}},
        {"check",
         {"-h,--help", "--grid ROWSxCOLUMNS", "--strict", "--input-format rate|fsp|srf|netcdf"}},
        {"summary",
         {"-h,--help", "--grid ROWSxCOLUMNS", "--csv", "--rigidity PA", "--area M2",
          "--fault F.toml", "--input-format rate|fsp|srf|netcdf"}},
        {"export",
         {"-h,--help", "--format csv|netcdf|srf|fsp", "-o,--output OUT", "--fault F.toml",
          "--grid ROWSxCOLUMNS", "--for READER", "--one-component", "--srf-version 1.0|2.0",
          "--no-plane"}},
        {"snapshots",
         {"-h,--help", "-o,--output OUT", "--grid ROWSxCOLUMNS", "--fault F.toml", "--format F",
          "--windows A-B[:S]", "--max M", "--final-max M", "--animate", "--width CM",
          "--column WHICH", "--font-size PT", "--dpi N", "--title TEXT"}},
        {"final-slip",
         {"-h,--help", "-o,--output OUT", "--grid ROWSxCOLUMNS", "--fault F.toml", "--format F",
          "--max M", "--width CM", "--column WHICH", "--font-size PT", "--dpi N", "--title TEXT"}},
        {"moment-rate",
         {"-h,--help", "-o,--output OUT", "--grid ROWSxCOLUMNS", "--fault F.toml", "--format F",
          "--width CM", "--column WHICH", "--font-size PT", "--dpi N", "--title TEXT"}},
        {"map",
         {"-h,--help", "-o,--output OUT", "--grid ROWSxCOLUMNS", "--fault F.toml", "--format F",
          "--max M", "--width CM", "--column WHICH", "--font-size PT", "--dpi N", "--title TEXT"}},
        {"compare",
         {"-h,--help", "--csv", "--fault F.toml", "--fault-b F.toml", "--grid ROWSxCOLUMNS",
          "--grid-b ROWSxCOLUMNS", "--input-format rate|fsp|srf|netcdf", "--input-format-b",
          "--moment-rate OUT", "--final-slip OUT", "--width CM", "--font-size PT"}},
    };
    // SCOPED_TRACE names the command in every failure inside the loop, and both spellings of help
    // are tried for each one.
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        for (const char* flag : {"-h", "--help"}) {
            const Parsed p = parse_arguments({c.command, flag});
            ASSERT_EQ(p.action, Parsed::Action::help);
            // The help text must carry the command's own usage line.
            EXPECT_NE(p.text.find(std::string("usage: rate-inspect ") + c.command),
                      std::string::npos);
            for (const char* option : c.options)
                EXPECT_NE(p.text.find(option), std::string::npos) << option << "\n" << p.text;
        }
    }
    // Top-level help must name these subcommands and the top-level options.
    const Parsed top = parse_arguments({"-h"});
    ASSERT_EQ(top.action, Parsed::Action::help);
    for (const char* word : {"convert", "check", "summary", "snapshots", "final-slip",
                             "moment-rate", "map", "export", "--version", "-h,--help"})
        EXPECT_NE(top.text.find(word), std::string::npos) << word;
    // --version is an action of its own, and its text starts with the program name and a major
    // version of 1.
    const Parsed version = parse_arguments({"--version"});
    EXPECT_EQ(version.action, Parsed::Action::version);
    EXPECT_TRUE(version.text.starts_with("rate-inspect 1.")) << version.text;
}

}  // namespace
