/*
 * Runs the shell on the Chapter 13 form's definition and returns its result as the exit status.
 */
#include "startup.h"
#include "wageplan.h"

int main() { return shell::runProgram(wageplan::kDefinition); }
