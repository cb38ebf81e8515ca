# add_form(PROGRAM SOURCES files... HELP NAME.OVL source.txt [TESTS files...]): one form program
# from its own folder, called from forms/CMakeLists.txt for each form on its list.
#   <program>_form   a library of the form's tables and hooks (SOURCES), on the form engine; its
#                    folder is its include directory, so its definition header (<program>.h,
#                    declaring <program>::kDefinition) can be included by whatever runs it;
#   PROGRAM          the program: main.cpp, the form and the start-up, in bin/, installed into
#                    the package directory;
#   NAME.OVL         the form's help file, built from its source in the form's folder;
#   <program>_test   the form's unit tests (TESTS), on the test kit, when TESTS are given.
include_guard(GLOBAL)

function(add_form program)
  cmake_parse_arguments(FORM "" "" "SOURCES;HELP;TESTS" ${ARGN})
  string(TOLOWER ${program} name)
  add_library(${name}_form STATIC ${FORM_SOURCES})
  target_include_directories(${name}_form PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name}_form PUBLIC shell_engine)

  add_executable(${program} main.cpp)
  target_link_libraries(${program} PRIVATE ${name}_form shell_startup)
  # Linked statically, only the parts used: the loader mapping and resolving shared libraries at
  # every start took longer than drawing the first screen. The sanitizer builds link them shared.
  if(NOT SANITIZE AND NOT FUZZ)
    target_link_options(${program} PRIVATE -static -Wl,--gc-sections)
  endif()
  install(TARGETS ${program} RUNTIME DESTINATION .)

  list(LENGTH FORM_HELP help_arguments)
  if(NOT help_arguments EQUAL 2)
    message(FATAL_ERROR "add_form(${program}): HELP takes the help file's name and its source")
  endif()
  add_help_file(${FORM_HELP})

  if(FORM_TESTS)
    add_unit_test(${name}_test ${FORM_TESTS})
    target_link_libraries(${name}_test PRIVATE ${name}_form shell_testkit shell_startup)
  endif()
endfunction()
