add_library(shell_console STATIC console.cpp memory_backend.cpp)
add_unit_test(console_test console_test.cpp)
target_link_libraries(console_test PRIVATE shell_console)
