/*
 * Runs the form on the engine and returns its result.
 */
#include "startup.h"
#include "wageplan.h"

int main() { return shell::runProgram("WAGEPLAN", wageplan::kDefinition); }
