#include "startup.h"

#include <exception>
#include <string>

#include "case_settings.h"
#include "curses_backend.h"
#include "fatal_error.h"
#include "form_engine.h"
#include "process.h"
#include "record_file.h"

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

int endStopped(CursesBackend& backend, const char* programName, int signal) {
    backend.restore();
    if (signal != 0) {
        raiseWithDefaultAction(signal);
        return 128 + signal;
    }
    reportUnexpected(programName, "the terminal is gone; nothing saved");
    return 1;
}

int runProgram(const char* programName, const FormController& controller) {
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
            controller(formConsole, casePath);
            if (const int signal = backend.stopSignal(); signal != 0) throw ProgramStopped{signal};
        };
        try {
            runForm(console, thenStopped);
        } catch (const FatalError& error) {
            backend.restore();
            report(error);
            return 1;
        } catch (const ProgramStopped& stopped) {
            // Unless the save had begun, the data file keeps what it held before this run.
            return endStopped(backend, programName, stopped.signal);
        } catch (const std::exception& error) {
            backend.restore();
            reportUnexpected(programName, error.what());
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
    return runProgram(programName.c_str(),
                      [&definition](Console& console, const std::string& casePath) {
                          FormEngine(console, definition, casePath);
                      });
}

}  // namespace shell
