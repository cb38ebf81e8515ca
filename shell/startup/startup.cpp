#include "startup.h"

#include <exception>
#include <string>

#include "case_settings.h"
#include "curses_backend.h"
#include "fatal_error.h"
#include "form_engine.h"
#include "process.h"
#include "record_file.h"
#include "stop_signals.h"

namespace shell {

namespace {

constexpr const char* kNextProgram = "CASEDESK.EXE";

std::string readCasePath() {
    // Zero bytes of a short "SETUP.DAT" stay in the path and make the name unusable.
    RecordFile setup = RecordFile::open(kSetupFile, kSetupRecordLength, RecordFile::Use::ReadOnly);
    const std::string casePath = buildCasePath(parseSetupRecord(setup.read(1)));
    setup.close();
    return casePath;
}

void reportUnexpected(const char* programName, std::string_view what) {
    printToStderr(escapeControlBytes(programName) + ": " + escapeControlBytes(what, true) + "\n");
}

// What became of the typing, to follow a message: "" when nothing was typed.
std::string unsavedNote(const UnsavedTyping& unsaved) {
    if (!unsaved.keptIn.empty()) return "not saved, what was typed is in " + unsaved.keptIn;
    if (!unsaved.notKept.empty())
        return "not saved, and what was typed could not be kept (" + unsaved.notKept + ")";
    return {};
}

// A fatal error that ended the form while it was open also says where the typing went.
FatalError withUnsavedNote(const FatalError& error, const UnsavedTyping& unsaved) {
    const std::string note = unsavedNote(unsaved);
    if (note.empty()) return error;
    return FatalError(error.action(), error.dosName(), error.hostPath(),
                      error.reason() + "; " + note);
}

void writeTransit() {
    RecordFile transit = RecordFile::open("TRANSIT.DAT", 1);
    transit.write(1, "Y");
    transit.close();
}

}  // namespace

void drawStatusLine(Console& console) {
    console.setColors(15, 0);
    console.clearScreen();
    console.setColors(0, 15);
    console.moveTo(25, 1);
    console.write("ESC=Quit");
    console.moveTo(25, 74);
    console.write("F1=Help");
}

void runForm(Console& console, const FormController& controller) {
    drawStatusLine(console);
    console.setColors(11, 0);

    const std::string casePath = readCasePath();
    controller(console, casePath);

    writeTransit();
    console.moveTo(12, 1);
}

std::string windowTitle(std::string_view programName, std::string_view casePath) {
    return std::string(programName) + " - " + std::string(casePath);
}

std::string stoppedLine(std::string_view programName, int signal, const UnsavedTyping& unsaved) {
    const std::string note = unsavedNote(unsaved);
    if (signal == 0)
        return escapeControlBytes(programName) + ": the terminal is gone; " +
               (note.empty() ? "nothing saved" : escapeControlBytes(note, true)) + "\n";
    if (note.empty()) return {};
    std::string line = crashLine(escapeControlBytes(programName), signal);
    line.pop_back();  // its newline, after which the note goes
    return line + "; " + escapeControlBytes(note, true) + "\n";
}

int endStopped(CursesBackend& backend, const char* programName, int signal,
               const UnsavedTyping& unsaved) {
    backend.restore();
    printToStderr(stoppedLine(programName, signal, unsaved));
    if (signal != 0) {
        raiseWithDefaultAction(signal);
        return 128 + signal;
    }
    return 1;
}

int runProgram(const char* programName, const FormController& controller,
               const UnsavedTyping& unsaved) {
    openMissingStandardDescriptors();
    rememberStartingSignals();
    reportCrashesAs(programName);
    const auto report = [programName](const FatalError& error) {
        printToStderr(fatalErrorLine(programName, error));
    };

    try {
        CursesBackend backend;
        Console console(backend);
        // A stop signal is only noted while the form saves: once the save is done, it ends the
        // program in place of the hand-back.
        const FormController thenStopped = [&](Console& formConsole, const std::string& casePath) {
            // The case is known only now; the title goes out with the form's first frame.
            backend.setTitle(windowTitle(programName, casePath));
            controller(formConsole, casePath);
            if (const int signal = backend.stopSignal(); signal != 0) throw ProgramStopped{signal};
        };
        try {
            runForm(console, thenStopped);
        } catch (const FatalError& error) {
            backend.restore();
            report(withUnsavedNote(error, unsaved));
            return 1;
        } catch (const ProgramStopped& stopped) {
            // Unless the save had begun, the data file keeps what it held before this run.
            return endStopped(backend, programName, stopped.signal, unsaved);
        } catch (const std::exception& error) {
            backend.restore();
            const std::string note = unsavedNote(unsaved);
            reportUnexpected(programName,
                             note.empty() ? error.what() : error.what() + ("; " + note));
            return 1;
        } catch (...) {
            backend.restore();  // never leave the terminal raw, whatever went wrong
            reportUnexpected(programName, "unexpected failure");
            return 1;
        }

        backend.leaveForNextProgram(console.screen());
        // One that came after the check above, until our handlers were given back.
        if (const int signal = backend.stopSignal(); signal != 0)
            return endStopped(backend, programName, signal);
        try {
            startInPlace(kNextProgram);
        } catch (const FatalError& error) {
            report(error);  // the form stays on the screen above the message
            return 1;
        }
    } catch (const FatalError& error) {
        report(error);
        return 1;
    } catch (const std::exception& error) {
        reportUnexpected(programName, error.what());
        return 1;
    }
}

int runProgram(const FormDefinition& definition) {
    const std::string programName(definition.program);
    // Filled by the engine as an exception passes it, read by the message that exception leads to.
    UnsavedTyping unsaved;
    return runProgram(
        programName.c_str(),
        [&definition, &unsaved](Console& console, const std::string& casePath) {
            FormEngine(console, definition, casePath, unsaved);
        },
        unsaved);
}

}  // namespace shell
