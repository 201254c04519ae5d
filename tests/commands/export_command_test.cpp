// rate-inspect export, run as built: each format with and without a fault
// description, byte for byte what the exports' units write for the same
// model; every kind of mistake in a description refused with exit 2 before
// anything is written; and OUT left as it was by a write that fails.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "exports/fsp_export.hpp"
#include "exports/netcdf_export.hpp"
#include "exports/srf_export.hpp"
#include "exports/tidy_csv.hpp"
#include "support/rate_text.hpp"
#include "support/small_model.hpp"
#include "support/test_support.hpp"

namespace {

namespace fs = std::filesystem;
using rate::inspect::SrfPlane;
using rate::inspect::SrfSlip;
using rate::inspect::SrfVersion;
using rate::testing::listing;
using rate::testing::read_file;
using rate::testing::run_program;
using rate::testing::SmallModel;
using rate::testing::TempDir;
using rate::testing::write_file;

// The finite small model as a rate file and its fault description as
// TOML, in `dir`: model.dat, fault.toml.
void write_small_model(const TempDir& dir) {
    const SmallModel m = rate::testing::finite_small_model();
    write_file(dir / "model.dat",
               rate::testing::join_lines(rate::testing::rate_file_lines(m.grid), "\n"));
    write_file(dir / "fault.toml", rate::testing::small_fault_toml);
}

// What an export's unit writes for the model, gathered in memory.
using Export = std::function<rate::inspect::Outcome(const SmallModel&, rate::ByteSink&)>;

std::string bytes_of(const Export& export_to) {
    const SmallModel m = rate::testing::finite_small_model();
    rate::StringByteSink sink;
    EXPECT_TRUE(export_to(m, sink).ok());
    return sink.text();
}

struct FormatCase {
    const char* name;
    std::vector<std::string> args;  // after "export model.dat --grid 2x3"
    const char* default_out;        // OUT when -o is not given
    Export expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

const FormatCase format_cases[] = {
    {"CsvWithoutFault",
     {"--format", "csv"},
     "model.csv",
     [](const SmallModel& m, rate::ByteSink& w) {
         return rate::inspect::write_tidy_csv(m.model, nullptr, w);
     }},
    {"CsvWithFault",
     {"--format", "csv", "--fault", "fault.toml"},
     "model.csv",
     [](const SmallModel& m, rate::ByteSink& w) {
         return rate::inspect::write_tidy_csv(m.model, &m.fault, w);
     }},
    {"NetcdfWithoutFault",
     {"--format", "netcdf"},
     "model.nc",
     [](const SmallModel& m, rate::ByteSink& w) {
         return rate::inspect::write_netcdf(m.model, nullptr, w);
     }},
    {"NetcdfWithFault",
     {"--format", "netcdf", "--fault", "fault.toml"},
     "model.nc",
     [](const SmallModel& m, rate::ByteSink& w) {
         return rate::inspect::write_netcdf(m.model, &m.fault, w);
     }},
    {"SrfTwoComponents",
     {"--format", "srf", "--fault", "fault.toml"},
     "model.srf",
     [](const SmallModel& m, rate::ByteSink& w) {
         return rate::inspect::write_srf(m.model, m.fault, {}, w);
     }},
    {"SrfOneComponent",
     {"--format", "srf", "--fault", "fault.toml", "--one-component"},
     "model.srf",
     [](const SmallModel& m, rate::ByteSink& w) {
         return rate::inspect::write_srf(m.model, m.fault, {.slip = SrfSlip::one_component}, w);
     }},
    {"SrfVersion1WithoutPlane",
     {"--format", "srf", "--fault", "fault.toml", "--srf-version", "1.0", "--no-plane"},
     "model.srf",
     [](const SmallModel& m, rate::ByteSink& w) {
         return rate::inspect::write_srf(m.model, m.fault,
                                         {.version = SrfVersion::v1_0, .plane = SrfPlane::none}, w);
     }},
    {"Fsp",
     {"--format", "fsp", "--fault", "fault.toml"},
     "model.fsp",
     [](const SmallModel& m, rate::ByteSink& w) {
         // The event is tagged with the rate file's stem.
         rate::inspect::KinematicModel model = m.model;
         model.name = "model.dat";
         return rate::inspect::write_fsp(model, m.fault, w);
     }},
};

class ExportFormats : public ::testing::TestWithParam<FormatCase> {};

// To standard output and to the default OUT, the same bytes as the unit's.
TEST_P(ExportFormats, WritesWhatTheExportsUnitWrites) {
    const FormatCase& c = GetParam();
    TempDir dir;
    write_small_model(dir);
    const std::string expected = bytes_of(c.expected);
    ASSERT_FALSE(expected.empty());

    std::vector<std::string> args{"export", "model.dat", "--grid", "2x3"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto to_file = run_program(RATE_INSPECT_PATH, args, dir.path());
    ASSERT_EQ(to_file.status, 0) << to_file.err;
    EXPECT_EQ(to_file.err, "");
    EXPECT_EQ(to_file.out, "");
    EXPECT_EQ(read_file(dir / c.default_out), expected);
    std::vector<std::string> names{c.default_out, "fault.toml", "model.dat"};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(listing(dir.path()), names);

    args.insert(args.end(), {"-o", "-"});
    const auto to_stdout = run_program(RATE_INSPECT_PATH, args, dir.path());
    ASSERT_EQ(to_stdout.status, 0) << to_stdout.err;
    EXPECT_EQ(to_stdout.out, expected);

    // The description's rows and columns are the grid when --grid is not given.
    if (std::find(args.begin(), args.end(), "--fault") != args.end()) {
        args.erase(args.begin() + 2, args.begin() + 4);
        const auto described = run_program(RATE_INSPECT_PATH, args, dir.path());
        ASSERT_EQ(described.status, 0) << described.err;
        EXPECT_EQ(described.out, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(InspectExport, ExportFormats, ::testing::ValuesIn(format_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// One case per kind of mistake a description can hold, each replacing a
// line of the small model's (fault.toml: 1 rows, 3 strike_deg, 4 dip_deg,
// 8 sample_interval_s, 9 rigidity by depth, 10 vs_km_s).
struct BrokenCase {
    const char* name;
    std::vector<std::pair<int, const char*>> lines;  // line number, its new text
    const char* command;                             // "export" or "summary"
    const char* message;                             // how standard error starts
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

const BrokenCase broken_cases[] = {
    {"Unreadable", {}, "export", "absent.toml: cannot read: No such file or directory\n"},
    {"NotToml", {{4, "dip_deg = "}}, "export", "bad.toml:4:11: not TOML: "},
    {"UnknownKey",
     {{4, "dip = 30"}},
     "export",
     "bad.toml:4:1: dip: unknown key; expected one of rows, columns, strike_deg, dip_deg, "},
    {"WrongType",
     {{4, "dip_deg = \"30\""}},
     "export",
     "bad.toml:4:11: dip_deg: expected a number, got a string\n"},
    {"OutOfRange",
     {{4, "dip_deg = 95"}},
     "export",
     "bad.toml:4:11: dip_deg: expected a number in (0, 90], got 95\n"},
    {"LayersNotIncreasing",
     {{9, "rigidity = [ { to_depth_km = 2.0, pa = 2.0e10 }, { to_depth_km = 2.0, pa = 3.0e10 } ]"}},
     "export",
     "bad.toml:9:66: rigidity[2].to_depth_km: expected more than 2 (the layer above ends "
     "there), got 2\n"},
    {"ValueAndTable",
     {{10, "rigidity_pa = 3e10"}},
     "export",
     "bad.toml:9:12: rigidity: expected either rigidity_pa or rigidity, got both\n"},
    // Row W2's centre lies at 2.5 km.
    {"LayersEndAboveTheFault",
     {{9, "rigidity = [ { to_depth_km = 2.0, pa = 2.0e10 }, { to_depth_km = 2.2, pa = 3.0e10 } ]"}},
     "export",
     "bad.toml:9:12: rigidity: expected layers down to at least 2.5 km (the deepest subfault "
     "centre), got layers down to 2.2 km\n"},
    {"MissingForPositions",
     {{3, "# no strike"}},
     "export",
     "bad.toml: strike_deg: missing; positions need it\n"},
    {"MissingForTimes",
     {{8, "# no sample interval"}},
     "summary",
     "bad.toml: sample_interval_s: missing; times need it\n"},
    {"GridOfAnotherShape",
     {{1, "rows = 3"}},
     "export",
     "bad.toml:1:8: rows: expected 2 as --grid 2x3 gives, got 3\n"},
};

class BrokenDescription : public ::testing::TestWithParam<BrokenCase> {};

// Exit 2, one line naming the file, the key and what was expected, nothing
// on standard output and OUT as it was. The rate file given is refused by
// the converter: the description is checked before it is read.
TEST_P(BrokenDescription, IsRefusedBeforeAnythingIsRead) {
    const BrokenCase& c = GetParam();
    TempDir dir;
    write_file(dir / "model.dat", "not a rate file\n");
    write_file(dir / "model.srf", "old");
    const std::string toml = rate::testing::small_fault_toml;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < toml.size();) {
        const std::size_t end = toml.find('\n', at);
        lines.push_back(toml.substr(at, end - at));
        at = end + 1;
    }
    for (const auto& [number, text] : c.lines)
        lines.at(static_cast<std::size_t>(number - 1)) = text;
    write_file(dir / "bad.toml", rate::testing::join_lines(lines, "\n"));

    const std::string fault = c.lines.empty() ? "absent.toml" : "bad.toml";
    std::vector<std::string> args{c.command, "model.dat", "--grid", "2x3", "--fault", fault};
    if (std::string(c.command) == "export") args.insert(args.end(), {"--format", "srf"});
    const auto r = run_program(RATE_INSPECT_PATH, args, dir.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.starts_with(c.message)) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read_file(dir / "model.srf"), "old");
    EXPECT_EQ(listing(dir.path()),
              (std::vector<std::string>{"bad.toml", "model.dat", "model.srf"}));
}

INSTANTIATE_TEST_SUITE_P(InspectExport, BrokenDescription, ::testing::ValuesIn(broken_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Writes that fail part-way (files limited to 100,000 bytes, SIGXFSZ
// ignored, like a disk that fills up) leave the old OUT whole and no
// temporary file, whichever the format; the example's exports are all
// larger than that.
TEST(InspectExport, FailedWriteLeavesOutAsItWas) {
    for (const char* format : {"csv", "netcdf", "srf", "fsp"}) {
        SCOPED_TRACE(format);
        TempDir dir;
        write_file(dir / "rateA.dat", read_file(EXAMPLE_INPUT));
        write_file(dir / "fault.toml", read_file(EXAMPLE_FAULT));
        write_file(dir / "out", "old");
        const auto r = rate::testing::run_in_child([&] {
            const rlimit limit{100'000, 100'000};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, SIG_IGN);
            if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
            ::execl(RATE_INSPECT_PATH, RATE_INSPECT_PATH, "export", "--format", format, "--fault",
                    "fault.toml", "-o", "out", static_cast<char*>(nullptr));
            ::_exit(127);
        });
        EXPECT_EQ(r.status, 1);
        // The example gives no shear speed nor density, which SRF says first.
        const std::string note =
            std::string(format) == "srf"
                ? "fault.toml: vs_km_s, density_g_cm3: missing; SRF's VS and DEN are -1, and "
                  "readers that take the rigidity as DEN x VS^2 (SeisSol) use their own, not the "
                  "description's\n"
                : "";
        EXPECT_EQ(r.err, note + "rate-inspect: cannot write out: File too large\n");
        EXPECT_EQ(read_file(dir / "out"), "old");
        EXPECT_EQ(listing(dir.path()),
                  (std::vector<std::string>{"fault.toml", "out", "rateA.dat"}));
    }
}

// SRF's VS and DEN carry the rigidity to readers that take it as
// DEN x VS^2; where they cannot, standard error says so before the file is
// written, and the export goes on. The small model's description has a
// rigidity by depth (2e10 Pa in row W1) and a shear speed (line 10).
struct NoteCase {
    const char* name;
    const char* vs_line;  // line 10 of fault.toml
    std::vector<std::string> args;
    const char* err;
};

void PrintTo(const NoteCase& c, std::ostream* os) {
    *os << c.name;
}

class SrfRigidityNotes : public ::testing::TestWithParam<NoteCase> {};

TEST_P(SrfRigidityNotes, SayWhatReadersTakeForTheRigidity) {
    const NoteCase& c = GetParam();
    TempDir dir;
    write_small_model(dir);
    std::string toml = rate::testing::small_fault_toml;
    const std::string vs = "vs_km_s = 3.2";
    toml.replace(toml.find(vs), vs.size(), c.vs_line);
    write_file(dir / "fault.toml", toml);
    std::vector<std::string> args{"export",  "model.dat",  "--format", "srf",
                                  "--fault", "fault.toml", "-o",       "model.srf"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = run_program(RATE_INSPECT_PATH, args, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, c.err);
    EXPECT_NE(read_file(dir / "model.srf"), "");
}

INSTANTIATE_TEST_SUITE_P(
    InspectExport, SrfRigidityNotes,
    ::testing::Values(
        // The density is derived so that DEN x VS^2 is the rigidity.
        NoteCase{"SpeedAlone", "vs_km_s = 3.2", {}, ""},
        NoteCase{"Neither",
                 "# no shear speed",
                 {},
                 "fault.toml: vs_km_s, density_g_cm3: missing; SRF's VS and DEN are -1, and "
                 "readers that take the rigidity as DEN x VS^2 (SeisSol) use their own, not the "
                 "description's\n"},
        // Version 1.0 has no VS, DEN: nothing to say.
        NoteCase{"Version1", "# no shear speed", {"--for", "instaseis"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A sample of 1e308 makes a slip whose square overflows: the CSV and
// NetCDF exports carry it after the warning, SRF and FSP refuse it (exit 1,
// the subfault and window said, OUT as it was).
TEST(InspectExport, ASlipThatIsNotFiniteIsWarnedOfOrRefused) {
    TempDir dir;
    SmallModel m = rate::testing::finite_small_model();
    m.grid.slp35(3, 1, 2) = 1e308;  // window 2 of W2 L1
    write_file(dir / "model.dat",
               rate::testing::join_lines(rate::testing::rate_file_lines(m.grid), "\n"));
    write_file(dir / "fault.toml", rate::testing::small_fault_toml);
    for (const char* format : {"csv", "netcdf"}) {
        const auto r = run_program(
            RATE_INSPECT_PATH,
            {"export", "model.dat", "--fault", "fault.toml", "--format", format, "-o", "out"},
            dir.path());
        EXPECT_EQ(r.status, 0) << format << ": " << r.err;
        EXPECT_NE(r.err.find("warning: the slip of window 2 at W2 L1 is not finite"),
                  std::string::npos)
            << r.err;
    }
    for (const char* format : {"srf", "fsp"}) {
        write_file(dir / "out", "old");
        const auto r = run_program(RATE_INSPECT_PATH,
                                   {"export", "model.dat", "--fault", "fault.toml", "--format",
                                    format, "-o", "out", "--quiet"},
                                   dir.path());
        EXPECT_EQ(r.status, 1) << format;
        EXPECT_NE(r.err.find(": W2 L1: the slip of window 2 is not finite (u1 5e+307, u2 0)"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(read_file(dir / "out"), "old");
    }
}

}  // namespace
