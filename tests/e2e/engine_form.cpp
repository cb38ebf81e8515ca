// ENGTEST: the engine tests' own form run as a real program, so that engine_e2e.sh can drive the
// engine through a terminal: keys decoded by curses, the screen as tmux shows it, the record on
// disk and the hand-back to "CASEDESK.EXE".
#include "engine_test_form.h"
#include "startup.h"

int main() { return shell::runProgram(shell::engine_test::kTestForm); }
