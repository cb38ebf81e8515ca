# add_e2e_test(name script [argument...]): a bash end-to-end test of the built programs, run by
# CTest with the label "e2e" and the arguments given. The script sources tests/e2e/lib.sh, which
# finds the build and source trees through E2E_BUILD_DIR and E2E_SOURCE_DIR; it exits 77 (skipped)
# where tmux is missing.
include_guard(GLOBAL)

function(add_e2e_test name script)
  add_test(NAME e2e_${name} COMMAND bash ${script} ${ARGN})
  set_tests_properties(e2e_${name} PROPERTIES
    LABELS e2e
    TIMEOUT 60
    SKIP_RETURN_CODE 77
    ENVIRONMENT "E2E_BUILD_DIR=${CMAKE_BINARY_DIR};E2E_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
