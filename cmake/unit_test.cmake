# add_unit_test(name sources...): a GoogleTest executable run through CTest, in a build with
# BUILD_TESTING on. Tests find their
# fixtures in the calling directory's testdata/ through TESTDATA_DIR.
include_guard(GLOBAL)

function(add_unit_test name)
  # Without the tests (BUILD_TESTING OFF, no GoogleTest) the target stays out of the build, so
  # that the links and definitions its folder adds to it still have a target to go to.
  if(NOT BUILD_TESTING)
    add_executable(${name} EXCLUDE_FROM_ALL ${ARGN})
    return()
  endif()
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE TESTDATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/testdata")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30)
endfunction()
