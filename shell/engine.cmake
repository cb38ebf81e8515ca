add_library(shell_engine STATIC form_engine.cpp page_painter.cpp)
target_link_libraries(shell_engine PUBLIC shell_text shell_help shell_files)
add_unit_test(engine_test form_engine_test.cpp)
target_link_libraries(engine_test PRIVATE shell_engine)
