// The launcher stand-in: shows the current case, lets the user change it or pick one from the
// list of the case directory's cases, prints its forms, opens or discards what a form kept of the
// typing when it ended unsaved, and starts a form in its own place; each form starts it again
// when it ends.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "case_list.h"
#include "case_selection.h"
#include "curses_backend.h"
#include "editor_lock.h"
#include "fatal_error.h"
#include "launcher_menu.h"
#include "print_line.h"
#include "process.h"
#include "setup_file.h"
#include "start_check.h"
#include "startup.h"
#include "unsaved_copies.h"

namespace {

constexpr const char* kProgramName = "CASEDESK";

void report(const shell::FatalError& error) {
    shell::printToStderr(shell::fatalErrorLine(kProgramName, error));
}

// A form opens the case that "SETUP.DAT" names when it starts, which another desk of the package
// may have changed since this menu read it: the file is made to name the case shown first.
std::string readyToStart(std::string_view program, const casedesk::CaseSelection& selection) {
    std::string why = casedesk::whyNotStartable(program, selection);
    return why.empty() ? casedesk::recordCase(selection) : why;
}

int run() {
    const casedesk::CaseSelection stored = casedesk::readSetup();
    shell::CursesBackend backend;
    shell::Console console(backend);
    casedesk::MenuOutcome outcome;
    try {
        const casedesk::UnsavedCopyShelf shelf{casedesk::findUnsavedCopies,
                                               casedesk::restoreUnsavedCopy,
                                               casedesk::discardUnsavedCopy};
        const casedesk::CaseDirectory cases{casedesk::listCases, casedesk::formsOfCase,
                                            casedesk::removeForm};
        outcome = casedesk::runLauncherMenu(console, stored, readyToStart, casedesk::printCase,
                                            shelf, cases);
        // A case the user changed is kept even when no form is started.
        if (outcome.program.empty() && outcome.selection != stored)
            casedesk::writeSetup(outcome.selection);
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
    shell::noteFormStart();  // for another desk's launcher to tell since when the case is open
    shell::startInPlace(outcome.program);
}

}  // namespace

int main(int argc, char** argv) {
    shell::openMissingStandardDescriptors();
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        const std::string line = std::string(kProgramName) + " " + CASEDESK_VERSION + "\n";
        return std::fputs(line.c_str(), stdout) != EOF && std::fflush(stdout) == 0 ? 0 : 1;
    }
    shell::rememberStartingSignals();
    shell::reportCrashesAs(kProgramName);
    try {
        return run();
    } catch (const shell::FatalError& error) {
        report(error);
    } catch (const std::exception& error) {
        shell::printToStderr(std::string(kProgramName) + ": " + error.what() + "\n");
    }
    return 1;
}
