add_library(shell_engine STATIC form_engine.cpp page_painter.cpp)
target_link_libraries(shell_engine PUBLIC shell_text shell_help shell_files)

# Runs the test form on a scripted console and saves: the save-failure tests run it under strace
# and in a read-only mount, where a failure must end it with status 1.
add_executable(engine_probe engine_probe.cpp)
target_link_libraries(engine_probe PRIVATE shell_engine)

add_unit_test(engine_test form_engine_test.cpp engine_save_test.cpp)
target_link_libraries(engine_test PRIVATE shell_engine)
target_compile_definitions(engine_test PRIVATE ENGINE_PROBE="$<TARGET_FILE:engine_probe>")
add_dependencies(engine_test engine_probe)
