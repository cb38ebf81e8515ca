/*
 * Passes this form's definition to the shared shell, whose result becomes the exit status.
 */
#include "firmledg.h"
#include "startup.h"

int main() { return shell::runProgram(firmledg::kDefinition); }
