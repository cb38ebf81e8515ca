add_library(shell_files STATIC record_file.cpp dos_path.cpp process.cpp)
add_unit_test(files_test record_file_test.cpp dos_path_test.cpp)
target_link_libraries(files_test PRIVATE shell_files)
