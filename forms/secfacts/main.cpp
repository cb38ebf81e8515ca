/*
 * Runs the shell on the hookless definition built in definition.cpp and returns its result.
 */
#include "secfacts.h"
#include "startup.h"

int main() { return shell::runProgram(secfacts::kDefinition); }
