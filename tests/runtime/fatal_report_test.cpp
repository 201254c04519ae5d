// The fatal report's text, and that it ends the process abnormally.

#include "fatal_report.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "support/test_support.hpp"

namespace rate {
namespace {

// Each case pairs an operation, a reason and an IoState with the whole expected text; the state's
// transfer kind decides whether a "last format" line appears and what the "lately" line says.
TEST(FatalReport, Texts) {
    struct Case {
        const char* operation;
        const char* reason;
        IoState state;
        const char* text;
    } table[] = {
        {"invalid number",
         "incomprehensible list input",
         {11, "rateA.dat", list_read},
         "invalid number: incomprehensible list input\n"
         "apparent state: unit 11 named rateA.dat\n"
         "last format: list io\n"
         "lately reading direct formatted external IO\n"},
        // Before any transfer: no format line, and only the opening recorded.
        {"open",
         "No such file or directory",
         {11, "rateA.dat", no_transfer},
         "open: No such file or directory\n"
         "apparent state: unit 11 named rateA.dat\n"
         "lately writing direct unformatted external IO\n"},
        {"list output start",
         "can't write file",
         {12, "rateA-out5.csv", list_write_start},
         "list output start: can't write file\n"
         "apparent state: unit 12 named rateA-out5.csv\n"
         "last format: list io\n"
         "lately writing direct formatted external IO\n"},
        {"write",
         "No space left on device",
         {12, "rateA-out5.csv", sequential_write("('W',I2,100(',',F10.5))")},
         "write: No space left on device\n"
         "apparent state: unit 12 named rateA-out5.csv\n"
         "last format: ('W',I2,100(',',F10.5))\n"
         "lately writing sequential formatted external IO\n"},
    };
    for (const auto& c : table) {
        // The buffer holds report_capacity bytes, and format_report's return is taken as the
        // text's length, so the text needs no terminating null.
        char text[report_capacity];
        EXPECT_EQ(std::string(text, format_report(text, c.operation, c.reason, c.state)), c.text);
    }
}

TEST(FatalReport, LongNamesAreCutNotOverrun) {
    // A name of 5000 characters, too long to fit in the buffer whole.
    const std::string name(5000, 'n');
    char text[report_capacity];
    // A return equal to report_capacity shows the text filled the buffer and stopped at its end.
    EXPECT_EQ(format_report(text, "open", "x", {11, name.c_str(), no_transfer}), report_capacity);
}

TEST(FatalReport, GoesToStandardErrorAndAborts) {
    // fatal ends the process, so it runs in a child whose end, standard output and standard error
    // are captured.
    const auto r = testing::run_in_child([] {
        fatal("read start", "end of file", {11, "rateA.dat", list_read});
    });
    // Not an exit: the child was ended by the abort signal.
    EXPECT_FALSE(r.exited);
    EXPECT_EQ(r.status, SIGABRT);
    // Nothing goes to standard output; standard error gets the same text format_report builds for
    // this state.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "read start: end of file\n"
              "apparent state: unit 11 named rateA.dat\n"
              "last format: list io\n"
              "lately reading direct formatted external IO\n");
}

}  // namespace
}  // namespace rate
