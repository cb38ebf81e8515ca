// Start-up and hand-back: the short sequence every program runs around its form.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "console.h"
#include "form_definition.h"
#include "form_engine.h"

namespace shell {

class CursesBackend;

// What start-up runs between reading the case and handing back: a form on `casePath`.
using FormController = std::function<void(Console& console, const std::string& casePath)>;

// Start-up's screen: cleared in 15 on 0, "ESC=Quit" and "F1=Help" on row 25 in the highlight; the
// form keeps these cells for the whole run.
void drawStatusLine(Console& console);

// Start-up (status line, "SETUP.DAT", casePath), the controller, and "TRANSIT.DAT": everything
// but the terminal and starting "CASEDESK.EXE". Throws FatalError.
void runForm(Console& console, const FormController& controller);

// The title of the terminal's window while `programName` works on `casePath`, in code page 437
// as the case path is: "WAGEPLAN - C:\CASES\SMITH". The terminal makes it safe to send.
std::string windowTitle(std::string_view programName, std::string_view casePath);

// The whole program on the real terminal; returns the exit status when it cannot go on (the
// terminal is restored and the message printed), else does not return. `unsaved` is where the
// controller says what it kept of the typing when it did not finish, for the message.
int runProgram(const char* programName, const FormController& controller,
               const UnsavedTyping& unsaved = {});

// A form program: `definition` run by the form engine, under the program name it gives. A form's
// main is this one call.
int runProgram(const FormDefinition& definition);

// Ends a program that a signal or a lost terminal (`signal` 0) stopped: the terminal restored,
// nothing saved (unless the signal came while the form was being saved, which then finished), the
// stoppedLine written; a signal is raised again with its default action so that the parent sees
// it. Returns the exit status should the program still be running.
int endStopped(CursesBackend& backend, const char* programName, int signal,
               const UnsavedTyping& unsaved = {});

// The line a stop writes to standard error, with its newline, or "" for none: a lost terminal
// always says so, a signal only when the form kept (or could not keep) what was typed:
// "WAGEPLAN: the terminal is gone; not saved, what was typed is in ./CASES/SAMPLE.I13.unsaved".
std::string stoppedLine(std::string_view programName, int signal, const UnsavedTyping& unsaved);

}  // namespace shell
