// The launcher stand-in: shows the current case, lets the user change it, prints its forms, and
// starts a form in its own place; each form starts it again when it ends.
#include <exception>
#include <string>

#include "case_selection.h"
#include "curses_backend.h"
#include "fatal_error.h"
#include "launcher_menu.h"
#include "print_line.h"
#include "process.h"
#include "record_file.h"
#include "start_check.h"
#include "startup.h"

namespace {

constexpr const char* kProgramName = "CASEDESK";
constexpr const char* kSetupFile = "SETUP.DAT";

struct StoredSelection {
    casedesk::CaseSelection selection;
    bool whole = false;  // "SETUP.DAT" held a whole record
};

StoredSelection readSelection() {
    shell::RecordFile setup = shell::RecordFile::open(kSetupFile, casedesk::kSetupRecordLength,
                                                      shell::RecordFile::Use::ReadOnly);
    StoredSelection stored{casedesk::caseSelectionOf(setup.read(1)),
                           setup.size() >= casedesk::kSetupRecordLength};
    setup.close();
    return stored;
}

// Synced before the form starts, since the form reads it at once.
void writeSelection(const casedesk::CaseSelection& selection) {
    shell::RecordFile setup = shell::RecordFile::open(kSetupFile, casedesk::kSetupRecordLength);
    setup.write(1, casedesk::setupRecordOf(selection));
    setup.sync();
    setup.close();
}

void report(const shell::FatalError& error) {
    shell::printToStderr(shell::fatalErrorLine(kProgramName, error));
}

int run() {
    const StoredSelection stored = readSelection();
    shell::CursesBackend backend;
    shell::Console console(backend);
    casedesk::MenuOutcome outcome;
    try {
        outcome = casedesk::runLauncherMenu(console, stored.selection, casedesk::whyNotStartable,
                                            casedesk::printCase);
        // Written only when the case changed (kept even when the user quits without starting a
        // form), or when a form is to start and the file holds no whole record for it to read: a
        // read-only "SETUP.DAT" then blocks no form of the case it names.
        const bool changed = outcome.selection != stored.selection;
        if (changed || (!outcome.program.empty() && !stored.whole))
            writeSelection(outcome.selection);
        // A hang-up or kill noted after the last key ends the launcher here, not a form started
        // on a terminal that is going away.
        if (const int signal = backend.stopSignal(); signal != 0)
            throw shell::ProgramStopped{signal};
    } catch (const shell::FatalError& error) {
        backend.restore();
        report(error);
        return 1;
    } catch (const shell::ProgramStopped& stopped) {
        return shell::endStopped(backend, kProgramName, stopped.signal);
    } catch (...) {
        backend.restore();
        throw;
    }
    if (outcome.program.empty()) {
        backend.restore();
        return 0;
    }
    backend.leaveForNextProgram(console.screen());
    shell::startInPlace(outcome.program);
}

}  // namespace

int main() {
    shell::openMissingStandardDescriptors();
    shell::rememberStartingSignals();
    try {
        return run();
    } catch (const shell::FatalError& error) {
        report(error);
    } catch (const std::exception& error) {
        shell::printToStderr(std::string(kProgramName) + ": " + error.what() + "\n");
    }
    return 1;
}
