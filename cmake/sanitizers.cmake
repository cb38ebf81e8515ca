# Two builds beside the normal one, both off by default:
#   SANITIZE  everything (programs, unit and end-to-end tests) with AddressSanitizer and
#             UndefinedBehaviorSanitizer;
#   FUZZ      the same sanitizers, the libraries instrumented for libFuzzer, and the fuzz targets
#             in fuzz/ (clang only: libFuzzer ships with clang).
# Undefined behaviour stops the program as a memory error does, so the test that meets it fails.
include_guard(GLOBAL)

option(SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(FUZZ "Build the libFuzzer targets in fuzz/ (clang only), with the sanitizers" OFF)

if(FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "FUZZ needs clang (libFuzzer), not ${CMAKE_CXX_COMPILER_ID}: "
                      "configure with -DCMAKE_CXX_COMPILER=clang++-14")
endif()

if(SANITIZE OR FUZZ)
  set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all)
  add_compile_options(${sanitizers} -fno-omit-frame-pointer)
  add_link_options(${sanitizers})
endif()
if(FUZZ)
  # Coverage for the fuzzer's guidance in every library; only the targets link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
