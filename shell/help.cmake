add_library(shell_help STATIC help.cpp)
target_link_libraries(shell_help PUBLIC shell_console shell_files)
add_unit_test(help_test help_test.cpp)
target_link_libraries(help_test PRIVATE shell_help)
# The help file tool is tested here too; it is defined with the help files (help/).
target_compile_definitions(help_test PRIVATE MAKE_HELP_FILE="$<TARGET_FILE:make_help_file>"
  HELP_SOURCE_DIR="${CMAKE_SOURCE_DIR}/help")
add_dependencies(help_test make_help_file)
