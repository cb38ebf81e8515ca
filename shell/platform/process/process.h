// The process around a program: its standard descriptors, its signals, the start of the next
// program in its place, and the one-line report of a fatal error.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fatal_error.h"

namespace shell {

// Opens /dev/null on whichever of descriptors 0, 1 and 2 is closed, so that no file the program
// opens later can become one of them (a message on stderr would land in the record).
void openMissingStandardDescriptors();

// Notes the signal dispositions the program was started with, to hand them on to the next
// program unchanged whatever the terminal code installs in between.
void rememberStartingSignals();

// Starts `dosName` (resolved in the current directory, never searched for on PATH) in place of
// this program, with no arguments, an empty signal mask and the starting dispositions (SIGPIPE at
// its default). Returns only by throwing FatalError ("cannot start").
[[noreturn]] void startInPlace(std::string_view dosName);

// Runs `dosName` (resolved in the current directory, never searched for on PATH) with
// `arguments` until it ends, with the signal state startInPlace would give it, its standard input
// and output on /dev/null and its standard error collected into `errors`. Returns its exit status
// (128 + the signal's number when a signal ended it); throws FatalError ("cannot start") when it
// cannot be started.
int runToEnd(std::string_view dosName, const std::vector<std::string>& arguments,
             std::string& errors);

// `text` with every byte below 32, 127 and (unless `keepHighBytes`) every byte from 128 written
// as \xNN, so that text from a file cannot steer the terminal; a run of four or more of one such
// byte is written once, followed by '*' and its length (\x00*68).
std::string escapeControlBytes(std::string_view text, bool keepHighBytes = false);

// The one line a fatal error prints: "PROGRAM: action DOSNAME (HOSTPATH): reason".
std::string fatalErrorLine(std::string_view programName, const FatalError& error);

// The parts of a line that fatalErrorLine wrote for `programName` (as escaped there), or nothing
// when `line` is not such a line: for a program that reports what another one said.
std::optional<FatalError> fatalErrorOfLine(std::string_view programName, std::string_view line);

// Writes `line` to stderr as it is, at once.
void printToStderr(std::string_view line);

// Ends the process by `signal` as if its default action had hit it, so the parent sees the
// signal; returns only when that signal's default is to be ignored or stop (and it went on).
void raiseWithDefaultAction(int signal);

}  // namespace shell
