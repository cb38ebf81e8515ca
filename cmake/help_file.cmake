# add_help_file(NAME.OVL source.txt): one record per line of `source` (relative to the calling
# directory), blank-padded to 80 bytes, written to ${CMAKE_BINARY_DIR}/help/NAME.OVL by the
# make_help_file tool. A line longer than 80 characters fails the build. The target help_files
# (built by `all`) depends on every help file, and `cmake --install` puts each in the package
# directory beside the programs.
include_guard(GLOBAL)

function(add_help_file name source)
  get_filename_component(source_path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(output ${CMAKE_BINARY_DIR}/help/${name})
  add_custom_command(
    OUTPUT ${output}
    COMMAND make_help_file ${source_path} ${output}
    DEPENDS make_help_file ${source_path}
    COMMENT "Building help file ${name}"
    VERBATIM)
  string(MAKE_C_IDENTIFIER ${name} target)
  add_custom_target(help_file_${target} DEPENDS ${output})
  add_dependencies(help_files help_file_${target})
  install(FILES ${output} DESTINATION .)
endfunction()
