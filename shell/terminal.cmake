# The real terminal on ncursesw. pkg-config names exactly ncursesw and tinfo, none of the
# form/menu/panel libraries.
find_package(PkgConfig REQUIRED)
pkg_check_modules(NCURSESW REQUIRED IMPORTED_TARGET ncursesw)
find_package(Threads REQUIRED)

add_library(shell_terminal STATIC curses_backend.cpp keys.cpp cp437.cpp)
target_link_libraries(shell_terminal PUBLIC shell_console PRIVATE PkgConfig::NCURSESW)

add_unit_test(terminal_test keys_test.cpp cp437_test.cpp)
target_link_libraries(terminal_test PRIVATE shell_terminal)

# Runs the backend on a pseudo-terminal under several TERMs.
add_unit_test(curses_backend_test curses_backend_test.cpp)
target_link_libraries(curses_backend_test PRIVATE shell_terminal Threads::Threads)
