// Whole-program runs on damaged inputs and hostile output files, each with its
// exact outcome: the report and an abnormal end, or a run that converts, and
// in every case rateA.dat unchanged and rateA-out5.csv either untouched or
// holding the output.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace fs = std::filesystem;
using rate::testing::read_file;
using rate::testing::run_program;
using rate::testing::RunResult;
using rate::testing::TempDir;
using rate::testing::write_file;

namespace {

// These are the fixed names the converter reads and writes in the folder it runs in. Every test
// places its files under these names in a fresh TempDir.
const std::string input_name = "rateA.dat";
const std::string output_name = "rateA-out5.csv";

// Permissions do not stop root; those cases are skipped there.
// Runs where permissions bite: as root, the converter runs as user 65534,
// for whom the folder is opened up to reading and searching.
RunResult run_without_privileges(const fs::path& dir,
                                 fs::perms folder = fs::perms::owner_all | fs::perms::group_read |
                                                    fs::perms::group_exec | fs::perms::others_read |
                                                    fs::perms::others_exec) {
    // The default mode lets group and others read and search the folder, so user 65534 can reach
    // rateA.dat. A caller can pass a narrower mode to take write access away.
    fs::permissions(dir, folder);
    RunResult r = run_program(CONVERTER_PATH, {}, dir, /*unprivileged=*/true);
    // The folder goes back to owner-only full access before the caller inspects or rewrites the
    // files in it, whatever mode the run used.
    fs::permissions(dir, fs::perms::owner_all);
    return r;
}

// Builds the exact stderr text for a failure while reading unit 11. For example,
// input_report("list in", "end of file") gives "list in: end of file", then the unit line, "last
// format: list io" and "lately reading direct formatted external IO", each ending in LF.
std::string input_report(const std::string& operation, const std::string& reason) {
    return operation + ": " + reason + "\napparent state: unit 11 named rateA.dat\n" +
           "last format: list io\nlately reading direct formatted external IO\n";
}

// The report for a failed open of the input has no "last format" line, and its state line reads
// "lately writing direct unformatted external IO".
std::string input_open_report(const std::string& reason) {
    return "open: " + reason + "\napparent state: unit 11 named rateA.dat\n" +
           "lately writing direct unformatted external IO\n";
}

// This is the reason text shared by every case whose bytes cannot be read as list input.
const std::string incomprehensible = "incomprehensible list input";

// Returns `count` whole lines starting at 0-based line `first`, each with its LF. For example,
// lines_of("a\nb\nc\n", 1, 1) sets begin to 2 and end to 4, which gives "b\n".
std::string lines_of(const std::string& text, std::size_t first, std::size_t count) {
    std::size_t begin = 0;
    for (std::size_t i = 0; i < first; ++i)
        begin = text.find('\n', begin) + 1;
    std::size_t end = begin;
    for (std::size_t i = 0; i < count; ++i)
        end = text.find('\n', end) + 1;
    return text.substr(begin, end - begin);
}

// The text with line `line` (0-based, without its LF) passed through `edit`.
std::string edit_line(const std::string& text, std::size_t line,
                      const std::function<std::string(const std::string&)>& edit) {
    std::size_t begin = 0;
    for (std::size_t i = 0; i < line; ++i)
        begin = text.find('\n', begin) + 1;
    const std::size_t end = text.find('\n', begin);
    // text.substr(end) starts at the line's own LF, so the edited line keeps its line end and
    // `edit` never sees it.
    return text.substr(0, begin) + edit(text.substr(begin, end - begin)) + text.substr(end);
}

std::string replace_line(const std::string& text, std::size_t line, const std::string& with) {
    // The old content of the line is ignored and replaced whole.
    return edit_line(text, line, [&](const std::string&) { return with; });
}

// Offset of the end of the first number on line `line`.
std::size_t after_first_number(const std::string& text, std::size_t line) {
    std::size_t begin = 0;
    for (std::size_t i = 0; i < line; ++i)
        begin = text.find('\n', begin) + 1;
    // The search starts one past the line start, skipping the blank that opens each line of the
    // example. For " 12 3" it returns 3, the blank after "12".
    return text.find(' ', begin + 1);
}

// The output of a run that must succeed.
std::string convert(const std::string& input) {
    // Each call converts in its own fresh folder. The check is EXPECT, so the output file is still
    // read after a failed run.
    TempDir dir;
    write_file(dir / input_name, input);
    const RunResult r = run_program(CONVERTER_PATH, {}, dir.path());
    EXPECT_TRUE(r.exited && r.status == 0) << r.err;
    return read_file(dir / output_name);
}

// The example and its converted reference are built once per suite and shared by all tests.
// InputFaultTest inherits these hooks and the same static pointers.
class FaultTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        example_ = new std::string(read_file(EXAMPLE_INPUT));
        // Expected outputs are derived from the converter's own output for the unchanged example,
        // not from fixed text.
        reference_ = new std::string(convert(*example_));
    }
    static void TearDownTestSuite() {
        delete example_;
        delete reference_;
    }

    static const std::string& example() { return *example_; }
    static const std::string& reference() { return *reference_; }

    static std::string* example_;
    static std::string* reference_;
};

// These are valid only between SetUpTestSuite and TearDownTestSuite.
std::string* FaultTest::example_ = nullptr;
std::string* FaultTest::reference_ = nullptr;

// A failing run must end by a signal, namely SIGABRT, with exactly `report` on stderr and nothing
// on stdout.
void expect_abort(const RunResult& r, const std::string& report) {
    EXPECT_FALSE(r.exited) << "exit status " << r.status;
    // When the process did exit, status is an exit code that the previous check has already
    // reported, so it is compared with SIGABRT only for a signal death.
    if (!r.exited) {
        EXPECT_EQ(r.status, SIGABRT);
    }
    EXPECT_EQ(r.err, report);
    EXPECT_EQ(r.out, "");
}

// ---------------------------------------------------------------------------
// Inputs. Each runs twice: with no output file (none may be created by a
// failure) and with an old one (a failure leaves it untouched).

struct InputCase {
    std::string name;
    // Writes rateA.dat into the folder (or something else by that name).
    std::function<void(const fs::path& dir, const std::string& example)> prepare;
    std::string report;  // empty: the run converts
    // For a run that converts: the expected output from the reference one.
    std::function<std::string(const std::string& reference)> output;
    // When set, the case runs through run_without_privileges, because its result depends on
    // permission bits that root ignores.
    bool needs_permissions = false;
};

// GoogleTest prints the parameter by its name instead of dumping the bytes of its std::function
// members.
void PrintTo(const InputCase& c, std::ostream* os) {
    *os << c.name;
}

// This is the default expectation for a run that converts: exactly the reference output.
std::string same(const std::string& reference) {
    return reference;
}

// Replaces the 10-character field `field` (1-based) of output line `line`
// (1-based).
std::string with_field(std::string out, std::size_t line, std::size_t field,
                       const std::string& text) {
    std::size_t begin = 0;
    for (std::size_t i = 1; i < line; ++i)
        begin = out.find('\n', begin) + 1;
    // The offset 4 skips a row label such as "W 1,". Each field then takes 10 characters plus a
    // comma, so field 1 starts at begin+4 and field 3 at begin+26.
    out.replace(begin + 4 + (field - 1) * 11, 10, text);
    return out;
}

// Window 1 with sample 2 of subfault W 1 L 1 along 35 degrees set to x (the
// example has zero there and along 125): slip x / 2, rake 35.
std::function<std::string(const std::string&)> window1_w1l1(const std::string& slip) {
    return [slip](const std::string& reference) {
        return with_field(with_field(reference, 3, 1, slip), 26, 1, "  35.00000");
    };
}

// Line 3 of the file holds samples 1 to 10 of W 1 L 1 along 35 degrees.
constexpr std::size_t w1l1_samples = 2;
std::string w1l1_with(const std::string& example, const std::string& samples) {
    return replace_line(example, w1l1_samples, samples);
}

// Adapts a text transform of the example into a prepare step that writes the result as rateA.dat.
std::function<void(const fs::path&, const std::string&)> input(
    std::function<std::string(const std::string&)> make) {
    return [make](const fs::path& dir, const std::string& example) {
        write_file(dir / input_name, make(example));
    };
}

std::vector<InputCase> input_cases() {
    std::vector<InputCase> cases;
    // A failing case has a non-empty report and no output function.
    auto fails = [&](std::string name, std::function<std::string(const std::string&)> make,
                     std::string report) {
        cases.push_back({std::move(name), input(std::move(make)), std::move(report), nullptr});
    };
    // An empty report marks success; the expected output defaults to the reference.
    auto converts = [&](std::string name, std::function<std::string(const std::string&)> make,
                        std::function<std::string(const std::string&)> output = same) {
        cases.push_back({std::move(name), input(std::move(make)), "", std::move(output)});
    };

    // Nothing is written, so rateA.dat does not exist.
    cases.push_back({"missing", [](const fs::path&, const std::string&) {},
                     input_open_report("No such file or directory"), nullptr});
    cases.push_back({"unreadable",
                     [](const fs::path& dir, const std::string& example) {
                         write_file(dir / input_name, example);
                         // Mode none makes the file unreadable for the unprivileged run; this case
                         // is flagged to run without privileges.
                         fs::permissions(dir / input_name, fs::perms::none);
                     },
                     input_open_report("Permission denied"), nullptr, true});
    cases.push_back(
        {"directory",
         [](const fs::path& dir, const std::string&) { fs::create_directory(dir / input_name); },
         input_open_report("Is a directory"), nullptr});
    fails(
        "a_letter_in_the_first_record",
        [](const std::string& e) { return replace_line(e, 0, " x 2 3 4 5"); },
        input_report("invalid number", incomprehensible));
    fails(
        "empty", [](const std::string&) { return std::string(); },
        input_report("list in", "end of file"));
    // Blanks, a tab and CR LF line ends still count as no data, so the run meets end of file.
    fails(
        "only_blanks_and_line_ends", [](const std::string&) { return std::string(" \t\n\r\n\n"); },
        input_report("list in", "end of file"));

    // Block 500 starts on line 6986; its samples along 35 degrees on 6988.
    const std::size_t block500 = 499 * 14;
    // This keeps whole lines up to the fourth line of block 500, so the file ends on a line end
    // inside the block.
    fails(
        "cut_inside_a_block_after_a_line",
        [=](const std::string& e) { return lines_of(e, 0, block500 + 4); },
        input_report("list in", "end of file"));
    fails(
        "cut_inside_a_number_mid_step",
        [=](const std::string& e) {
            // This keeps two lines of block 500 and the first 20 characters of its third line,
            // which ends the file inside a number.
            return lines_of(e, 0, block500 + 2) + lines_of(e, block500 + 2, 1).substr(0, 20);
        },
        input_report("list in", "end of file"));
    fails(
        "cut_inside_the_last_number_of_a_step",
        [=](const std::string& e) {
            std::string last = lines_of(e, block500 + 2, 1);
            // Dropping the last 8 characters removes the LF and the end of the final number. The
            // shortened number still completes the step, so end of file is met at the next read
            // start.
            return lines_of(e, 0, block500 + 2) + last.substr(0, last.size() - 8);
        },
        input_report("read start", "end of file"));
    // The file ends just after "E", with no exponent digits and no LF.
    fails(
        "cut_after_an_exponent_letter",
        [=](const std::string& e) { return lines_of(e, 0, block500 + 2) + " 1.2345678E"; },
        input_report("exponent field", incomprehensible));
    fails(
        "cut_where_the_second_consumed_line_is_due",
        [=](const std::string& e) { return lines_of(e, 0, block500 + 8); },
        input_report("read start", "end of file"));
    // Dropping only the final LF must give the same output.
    converts("last_line_without_its_line_end",
             [](const std::string& e) { return e.substr(0, e.size() - 1); });

    // Bad bytes where an item is expected, directly after a number inside a
    // step, and directly after the last number of a step.
    struct Bad {
        std::string name;
        std::string bytes;
        bool fails_after_last;  // only bytes >= 0x80 fail where the step is complete
    };
    // NUL is built with std::string(1, '\0'), because a literal "\0" would make an empty string.
    const Bad bad[] = {{"nul", std::string(1, '\0'), false},
                       {"lone_cr", "\r", false},
                       {"form_feed", "\f", false},
                       {"ctrl_z", "\x1a", false},
                       {"byte_0x80", "\x80", true},
                       {"byte_0xff", "\xff", true},
                       {"utf8", "\xc3\xa9", true}};
    for (const Bad& b : bad) {
        fails(
            b.name + "_where_a_number_is_expected",
            [b](const std::string& e) {
                return edit_line(e, 0, [&](const std::string& l) { return b.bytes + l.substr(1); });
            },
            input_report("invalid number", incomprehensible));
        fails(
            b.name + "_after_a_number_inside_a_step",
            [b](const std::string& e) {
                std::string t = e;
                return t.insert(after_first_number(e, 0), b.bytes);
            },
            input_report("invalid number", incomprehensible));
        auto after_last = [b](const std::string& e) {
            return edit_line(e, 0, [&](const std::string& l) { return l + b.bytes + " 7"; });
        };
        if (b.fails_after_last) {
            fails(b.name + "_after_the_last_number_of_a_step", after_last,
                  input_report("invalid number", incomprehensible));
        } else {
            converts(b.name + "_after_the_last_number_of_a_step", after_last);
        }
    }
    converts("bad_bytes_on_a_consumed_line", [](const std::string& e) {
        return edit_line(
            e, 7, [](const std::string& l) { return l + std::string("\0\r\f\x1a\x80\xff", 6); });
    });

    const std::size_t ten_mb = 10 * 1024 * 1024;
    converts("a_10_mb_line_after_the_last_number_of_a_step", [=](const std::string& e) {
        return edit_line(e, 0, [&](const std::string& l) { return l + std::string(ten_mb, 'x'); });
    });
    converts("a_10_mb_line_of_blanks_before_a_step", [=](const std::string& e) {
        std::string t = e;
        // A 10 MiB line of tabs goes in after the first two lines, just before the line of samples
        // along 35 degrees.
        return t.insert(lines_of(e, 0, 2).size(), std::string(ten_mb, '\t') + "\n");
    });
    converts("a_10_mb_consumed_line",
             [=](const std::string& e) { return replace_line(e, 7, std::string(ten_mb, '9')); });

    // This is 1 followed by 99,999 zeros, a 100,000-digit number.
    const std::string digits_100k = "1" + std::string(99'999, '0');
    converts("a_100000_digit_number_in_a_record", [=](const std::string& e) {
        return edit_line(e, 0,
                         [&](const std::string& l) { return " " + digits_100k + l.substr(14); });
    });
    converts(
        "a_100000_digit_number_overflows_to_infinity",
        [=](const std::string& e) {
            // Sample 2 becomes 10^99999, which overflows to infinity, so slip inf/2 shows as "
            // inf".
            return w1l1_with(e, " 0 " + digits_100k + " 0 0 0 0 0 0 0 0");
        },
        window1_w1l1("       inf"));
    converts(
        "a_100000_digit_number_keeps_its_scale",
        [=](const std::string& e) {
            // Here 10^99999 times 10^-99998 is 10, so the slip is 10/2, shown as "   5.00000".
            return w1l1_with(e, " 0 " + digits_100k + "E-99998 0 0 0 0 0 0 0 0");
        },
        window1_w1l1("   5.00000"));

    // A repeat count of 0 is refused, and so is a negative count in the next case.
    fails(
        "repeat_count_0", [](const std::string& e) { return replace_line(e, 0, " 0*1.0 2 3 4 5"); },
        input_report("bad repetition count", incomprehensible));
    fails(
        "repeat_count_minus_1",
        [](const std::string& e) { return replace_line(e, 0, " -1*1.0 2 3 4 5"); },
        input_report("bad repetition count", incomprehensible));
    // A count beyond 32 bits covers the rest of the step like any large count.
    auto all_samples_4 = [](const std::string& e) { return w1l1_with(e, " 4 4 4 4 4 4 4 4 4 4"); };
    // 2,147,483,648 does not fit in 32 bits. The expected output is the example with all ten
    // samples set to 4, converted afresh.
    converts(
        "repeat_count_2_pow_31", [](const std::string& e) { return w1l1_with(e, " 2147483648*4"); },
        [=](const std::string&) { return convert(all_samples_4(read_file(EXAMPLE_INPUT))); });
    converts(
        "repeat_count_10_pow_30",
        [](const std::string& e) {
            // Since the count covers the rest of the step, the trailing "junk" is never read as a
            // number.
            return w1l1_with(e, " 1000000000000000000000000000000*4 junk");
        },
        [=](const std::string&) { return convert(all_samples_4(read_file(EXAMPLE_INPUT))); });

    // An exponent of 99,999,999 is accepted; the value overflows to inf.
    converts(
        "exponent_99999999",
        [](const std::string& e) { return w1l1_with(e, " 0 1E99999999 0 0 0 0 0 0 0 0"); },
        window1_w1l1("       inf"));
    // 1E-99999999 underflows to zero, which the example already has there, so the output is the
    // reference. The leading zeros do not count against the exponent.
    converts("exponent_minus_99999999_with_leading_zeros", [](const std::string& e) {
        return w1l1_with(e, " 0 1E-00099999999 0 0 0 0 0 0 0 0");
    });
    // 100,000,000, one more than the largest exponent accepted above, is refused.
    fails(
        "exponent_100000000",
        [](const std::string& e) { return w1l1_with(e, " 0 1E100000000 0 0 0 0 0 0 0 0"); },
        input_report("exponent field", incomprehensible));
    return cases;
}

// This is the parameterized suite over input_cases(), sharing FaultTest's example and reference.
class InputFaultTest : public FaultTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(InputFaultTest, EndsAsItMustAndLosesNothing) {
    const InputCase& c = GetParam();
    // The old output uses CR LF line ends, so a kept file must match byte for byte.
    const std::string old_output = "an older table\r\nthat a failed run must keep\r\n";
    for (bool old_present : {false, true}) {
        SCOPED_TRACE(old_present ? "with an old output file" : "without an output file");
        TempDir dir;
        c.prepare(dir.path(), example());
        // The snapshot is taken only when the test can read a regular file. For missing, directory
        // or unreadable input there is nothing to compare.
        std::optional<std::string> input_before;
        if (fs::is_regular_file(dir / input_name) &&
            ::access((dir / input_name).c_str(), R_OK) == 0) {
            input_before = read_file(dir / input_name);
        }
        // The old output is written after prepare, so each case sees it in place before the run.
        if (old_present) write_file(dir / output_name, old_output);

        const RunResult r = c.needs_permissions ? run_without_privileges(dir.path())
                                                : run_program(CONVERTER_PATH, {}, dir.path());

        if (input_before) {
            EXPECT_EQ(read_file(dir / input_name), *input_before) << "rateA.dat changed";
        }
        if (c.report.empty()) {
            EXPECT_TRUE(r.exited && r.status == 0) << r.err;
            // Even a successful run must write nothing to stderr.
            EXPECT_EQ(r.err, "");
            ASSERT_TRUE(fs::exists(dir / output_name));
            // Comparing with == inside EXPECT_TRUE keeps a mismatch from printing megabyte-sized
            // strings.
            EXPECT_TRUE(read_file(dir / output_name) == c.output(reference())) << "output differs";
        } else {
            expect_abort(r, c.report);
            if (old_present) {
                EXPECT_EQ(read_file(dir / output_name), old_output);
            } else {
                // symlink_status makes even a dangling symlink count as a created output.
                EXPECT_FALSE(fs::exists(fs::symlink_status(dir / output_name)));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, InputFaultTest, ::testing::ValuesIn(input_cases()),
                         [](const ::testing::TestParamInfo<InputCase>& info) {
                             // Case names are used as test names, so they hold only letters,
                             // digits and underscores.
                             return info.param.name;
                         });

// ---------------------------------------------------------------------------
// Output files.

std::string output_report(const std::string& operation, const std::string& reason,
                          const std::string& format, const std::string& lately) {
    // Works like input_report, but for unit 12; `format` and `lately` fill the last two lines.
    return operation + ": " + reason + "\napparent state: unit 12 named rateA-out5.csv\n" +
           "last format: " + format + "\nlately " + lately + " IO\n";
}

TEST_F(FaultTest, ReadOnlyOutputFileIsRefusedAtTheFirstWriteAndKept) {
    TempDir dir;
    write_file(dir / input_name, example());
    const std::string old_output = "kept\r\n";
    write_file(dir / output_name, old_output);
    // The old output is made read-only for everyone. The run drops privileges, because root would
    // write it anyway.
    fs::permissions(dir / output_name,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const RunResult r = run_without_privileges(dir.path());
    expect_abort(r, output_report("list output start", "can't write file", "list io",
                                  "writing direct formatted external"));
    // A refused write must leave the old content as it was.
    EXPECT_EQ(read_file(dir / output_name), old_output);
    EXPECT_EQ(read_file(dir / input_name), example());
}

TEST_F(FaultTest, DirectoryNamedLikeTheOutputIsAnOpenFailure) {
    TempDir dir;
    write_file(dir / input_name, example());
    fs::create_directory(dir / output_name);
    const RunResult r = run_program(CONVERTER_PATH, {}, dir.path());
    expect_abort(
        r, output_report("open", "Is a directory", "list io", "reading direct formatted external"));
    EXPECT_TRUE(fs::is_directory(dir / output_name));
    // The directory stays and gets nothing put inside it.
    EXPECT_TRUE(fs::is_empty(dir / output_name));
    EXPECT_EQ(read_file(dir / input_name), example());
}

TEST_F(FaultTest, FullDiskIsReportedAtTheFirstWrite) {
    TempDir dir;
    write_file(dir / input_name, example());
    // Every write to /dev/full fails with ENOSPC, which makes a disk that is always full.
    fs::create_symlink("/dev/full", dir / output_name);
    const RunResult r = run_program(CONVERTER_PATH, {}, dir.path());
    // The buffer fills up at line 144, a row line, which is being written
    // when the first write of the buffer fails.
    expect_abort(r, output_report("write", "No space left on device", "('W',I2,100(',',F10.5))",
                                  "writing sequential formatted external"));
    // The symlink itself must not be replaced by a regular file.
    EXPECT_TRUE(fs::is_symlink(dir / output_name));
    EXPECT_EQ(fs::read_symlink(dir / output_name), "/dev/full");
    EXPECT_EQ(read_file(dir / input_name), example());
}

// The converter with its files limited to `limit` bytes, started with
// SIGXFSZ at its default action, which would kill it in the middle of a
// write: the converter itself must turn the signal off, so that the write
// fails with EFBIG like a disk that fills up part-way.
RunResult run_with_file_size_limit(const fs::path& dir, rlim_t limit) {
    return rate::testing::run_in_child([&] {
        // The soft and hard limits are equal, so the converter cannot raise its own limit.
        const rlimit l{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &l);
        // The default action is restored in case the test process ignores SIGXFSZ. This ensures
        // that only the converter's own handling keeps it alive.
        std::signal(SIGXFSZ, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        // Exit code 127 marks a child that could not enter the folder or start the converter.
        if (::chdir(dir.c_str()) != 0) ::_exit(127);
        ::execl(CONVERTER_PATH, CONVERTER_PATH, static_cast<char*>(nullptr));
        ::_exit(127);
    });
}

TEST_F(FaultTest, DiskFullPartWayKeepsTheCompleteLinesThatReachedTheFile) {
    // The first 64,660 bytes are written whole; the next buffer stops at
    // 100,000, inside a line, and the failure is found at line 285.
    const std::string kept = reference().substr(0, 99'731);
    // The kept prefix, 99,731 bytes, must end on a line end: only complete lines may remain.
    ASSERT_TRUE(kept.ends_with("\r\n"));
    for (bool old_present : {false, true}) {
        SCOPED_TRACE(old_present ? "over a longer old file" : "creating the file");
        TempDir dir;
        write_file(dir / input_name, example());
        // The old file is longer than the limit, so a correct run must cut it to the kept lines
        // with no '#' left over.
        if (old_present) write_file(dir / output_name, std::string(150'000, '#'));
        const RunResult r = run_with_file_size_limit(dir.path(), 100'000);
        expect_abort(r, output_report("write", "File too large", "('W',I2,100(',',F10.5))",
                                      "writing sequential formatted external"));
        const std::string out = read_file(dir / output_name);
        // Comparing sizes first reports a leftover tail briefly, without printing both strings.
        EXPECT_EQ(out.size(), kept.size());
        EXPECT_TRUE(out == kept) << "not the complete lines written";
        EXPECT_EQ(read_file(dir / input_name), example());
    }
}

TEST_F(FaultTest, FolderThatMayNotBeWrittenGetsNoNewOutput) {
    TempDir dir;
    write_file(dir / input_name, example());
    // Nobody may write the folder, so a new output file cannot be created there.
    const RunResult r = run_without_privileges(
        dir.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    expect_abort(r, output_report("open", "Permission denied", "list io",
                                  "reading direct formatted external"));
    EXPECT_FALSE(fs::exists(dir / output_name));
    EXPECT_EQ(read_file(dir / input_name), example());
}

TEST_F(FaultTest, LongerOutputInAFolderThatMayNotBeWrittenIsRewrittenInPlace) {
    TempDir dir;
    write_file(dir / input_name, example());
    // The old output is 4096 bytes longer than the reference, so the test also checks that the
    // file is truncated.
    write_file(dir / output_name, std::string(reference().size() + 4096, '#'));
    // Without write access to the folder, a new file cannot be made; only the existing one, still
    // writable, can be rewritten.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const RunResult r = run_program(CONVERTER_PATH, {}, dir.path());
    // Access is restored before the checks, so a failed assertion does not leave the folder
    // locked.
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_TRUE(r.exited && r.status == 0) << r.err;
    EXPECT_TRUE(read_file(dir / output_name) == reference()) << "output differs";
}

}  // namespace
