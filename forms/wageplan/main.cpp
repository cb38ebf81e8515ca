#include "forms/wageplan/form.h"
#include "shell/startup.h"

int main() { return shell::runProgram("WAGEPLAN", wageplan::controller); }
