#include "startup.h"

// The form is not built yet: the controller hands back at once.
static void controller(shell::Console&, const std::string&) {}

int main() { return shell::runProgram("FIRMLEDG", controller); }
