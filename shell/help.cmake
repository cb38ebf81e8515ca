add_library(shell_help STATIC help.cpp)
target_link_libraries(shell_help PUBLIC shell_console shell_files)
add_unit_test(help_test help_test.cpp)
target_link_libraries(help_test PRIVATE shell_help)
