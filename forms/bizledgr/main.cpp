/*
 * Runs the business form by handing its definition to the engine, whose result becomes the exit
 * code.
 */
#include "bizledgr.h"
#include "startup.h"

int main() { return shell::runProgram(bizledgr::kDefinition); }
