// Runs the engine tests' form once on a scripted console: types 123 into the start field, Enter,
// Esc, and so saves C:\CASE.TST (drive C as the environment maps it). Exits 0 when the save
// succeeded and 1, with the reason on stderr, when any file operation failed.
#include <exception>
#include <iostream>

#include "engine_test_form.h"
#include "fatal_error.h"
#include "memory_backend.h"

int main() {
    using namespace shell;
    MemoryBackend backend;
    Console console(backend);
    backend.pushText("123");
    backend.pushKey(ordinaryKey(13));
    backend.pushKey(ordinaryKey(27));
    try {
        FormEngine(console, engine_test::kTestForm, engine_test::kCasePath);
    } catch (const FatalError& error) {
        std::cerr << "engine_probe: " << error.action() << ' ' << error.dosName() << " ("
                  << error.hostPath() << "): " << error.reason() << '\n';
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "engine_probe: " << error.what() << '\n';
        return 2;
    }
    return 0;
}
