// The line a crash writes, prepared for each signal before any crash can come.
#include "stop_signals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <string>

namespace shell {
namespace {

// The fixed numbers 11, 6, 7 and 10 are Linux's on common machines such as x86. The real-time ones
// are computed, since glibc settles SIGRTMIN at run time: with 34 and 64, the last case expects
// "Real-time signal 30", and the name SIGRTMAX rather than SIGRTMIN+30.
TEST(CrashLineTest, NamesTheProgramAndTheSignal) {
    struct Case {
        int signal;
        std::string line;
    } const cases[] = {
        // clang-format off
        {SIGSEGV,      "WAGEPLAN: ended by signal 11 (SIGSEGV, Segmentation fault)\n"},
        {SIGABRT,      "WAGEPLAN: ended by signal 6 (SIGABRT, Aborted)\n"},
        {SIGBUS,       "WAGEPLAN: ended by signal 7 (SIGBUS, Bus error)\n"},
        {SIGUSR1,      "WAGEPLAN: ended by signal 10 (SIGUSR1, User defined signal 1)\n"},
        {SIGRTMIN,     "WAGEPLAN: ended by signal " + std::to_string(SIGRTMIN) + " (SIGRTMIN, Real-time signal 0)\n"},
        {SIGRTMIN + 3, "WAGEPLAN: ended by signal " + std::to_string(SIGRTMIN + 3) + " (SIGRTMIN+3, Real-time signal 3)\n"},
        {SIGRTMAX,     "WAGEPLAN: ended by signal " + std::to_string(SIGRTMAX) + " (SIGRTMAX, Real-time signal " + std::to_string(SIGRTMAX - SIGRTMIN) + ")\n"},
        // clang-format on
    };
    // Calls the formatter directly, so no signal is raised and no handler installed. EXPECT_EQ
    // lets the remaining cases run after a mismatch.
    for (const Case& c : cases) EXPECT_EQ(crashLine("WAGEPLAN", c.signal), c.line) << c.signal;
}

}  // namespace
}  // namespace shell
