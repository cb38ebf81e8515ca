add_library(shell_text STATIC number_text.cpp field_editors.cpp)
target_link_libraries(shell_text PUBLIC shell_console)
add_unit_test(text_test number_text_test.cpp field_editors_test.cpp)
target_link_libraries(text_test PRIVATE shell_text)
