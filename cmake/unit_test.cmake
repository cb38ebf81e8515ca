# add_unit_test(name sources...): a GoogleTest executable run through CTest. Tests find their
# fixtures in the calling directory's testdata/ through TESTDATA_DIR.
include_guard(GLOBAL)

function(add_unit_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE TESTDATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/testdata")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30)
endfunction()
