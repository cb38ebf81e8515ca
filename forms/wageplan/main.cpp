#include "form.h"
#include "startup.h"

int main() { return shell::runProgram("WAGEPLAN", wageplan::controller); }
