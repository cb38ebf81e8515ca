# `make package` (or `cpack -G DEB` in a build directory): one Debian package of the whole package.
# It installs the package directory as `cmake --install` lays it out (the programs, the help files
# and, where CASEWEB is built, CASEWEB and its page) under /opt/casedesk, with the man pages, the
# desk script, the copyright file and the changelog beside it under /usr, and CASEWEB's systemd
# unit. Included once from the top CMakeLists.txt.
include_guard(GLOBAL)

set(CASEDESK_PACKAGE_NAME casedesk-forms)
set(CASEDESK_PACKAGE_MAINTAINER
    "Seed d08ce68b maintainers <maintainers@users.noreply.c-seed-d08ce68b.example>"
    CACHE STRING "The Debian package's Maintainer field")
set(CASEDESK_PACKAGE_SOURCE ${CMAKE_CURRENT_LIST_DIR})
set(CASEDESK_PACKAGE_OUTPUT ${CMAKE_BINARY_DIR}/packaging)
set(CASEDESK_PACKAGE_DOC /usr/share/doc/${CASEDESK_PACKAGE_NAME})
# What only the Debian package installs, at absolute places, is a component of its own that a plain
# `cmake --install` (a package directory in the prefix) leaves out; CPack installs both.
set(CASEDESK_PACKAGE_COMPONENT debian)
file(MAKE_DIRECTORY ${CASEDESK_PACKAGE_OUTPUT}/man)

# Man pages and the changelog go in compressed as Debian keeps them: gzip -9 without a name or a
# time stamp, so that the same sources give the same package.
function(casedesk_package_gzip source output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND gzip -9nc ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${output}"
    VERBATIM)
endfunction()

set(casedesk_package_outputs ${CASEDESK_PACKAGE_OUTPUT}/changelog.gz)
casedesk_package_gzip(${CASEDESK_PACKAGE_SOURCE}/changelog ${CASEDESK_PACKAGE_OUTPUT}/changelog.gz)
install(FILES ${CASEDESK_PACKAGE_OUTPUT}/changelog.gz DESTINATION ${CASEDESK_PACKAGE_DOC}
        COMPONENT ${CASEDESK_PACKAGE_COMPONENT} EXCLUDE_FROM_ALL)
install(FILES ${CASEDESK_PACKAGE_SOURCE}/copyright DESTINATION ${CASEDESK_PACKAGE_DOC}
        COMPONENT ${CASEDESK_PACKAGE_COMPONENT} EXCLUDE_FROM_ALL)
install(FILES ${CASEDESK_PACKAGE_SOURCE}/lintian-overrides DESTINATION /usr/share/lintian/overrides
        RENAME ${CASEDESK_PACKAGE_NAME}
        COMPONENT ${CASEDESK_PACKAGE_COMPONENT} EXCLUDE_FROM_ALL)

# casedesk_package_man(NAME.SECTION): a man page from man/, installed compressed.
function(casedesk_package_man page)
  string(REGEX REPLACE "^.*\\.([0-9])$" "\\1" section ${page})
  set(output ${CASEDESK_PACKAGE_OUTPUT}/man/${page}.gz)
  casedesk_package_gzip(${CMAKE_SOURCE_DIR}/man/${page} ${output})
  install(FILES ${output} DESTINATION /usr/share/man/man${section}
          COMPONENT ${CASEDESK_PACKAGE_COMPONENT} EXCLUDE_FROM_ALL)
  set(casedesk_package_outputs ${casedesk_package_outputs} ${output} PARENT_SCOPE)
endfunction()
casedesk_package_man(CASEPRINT.1)
casedesk_package_man(CASEFILL.1)

# The script that lays out a desk, out of the package directory: it links whatever program the
# install directory holds into each desk.
install(PROGRAMS ${CMAKE_SOURCE_DIR}/scripts/make-desk.sh
        DESTINATION /usr/share/${CASEDESK_PACKAGE_NAME}
        COMPONENT ${CASEDESK_PACKAGE_COMPONENT} EXCLUDE_FROM_ALL)

# CASEWEB's unit and man page, where the build has CASEWEB: looked for once the whole top
# directory is read, wherever its add_subdirectory stands.
function(casedesk_package_web)
  set(web_target "")
  foreach(candidate IN ITEMS CASEWEB caseweb)
    if(TARGET ${candidate})
      get_target_property(type ${candidate} TYPE)
      if(type STREQUAL "EXECUTABLE")
        set(web_target ${candidate})
        break()
      endif()
    endif()
  endforeach()
  if(web_target)
    casedesk_package_man(CASEWEB.8)
    configure_file(${CASEDESK_PACKAGE_SOURCE}/caseweb.service.in
                   ${CASEDESK_PACKAGE_OUTPUT}/caseweb.service.in @ONLY)
    file(GENERATE OUTPUT ${CASEDESK_PACKAGE_OUTPUT}/caseweb.service
         INPUT ${CASEDESK_PACKAGE_OUTPUT}/caseweb.service.in)
    install(FILES ${CASEDESK_PACKAGE_OUTPUT}/caseweb.service DESTINATION /lib/systemd/system
            COMPONENT ${CASEDESK_PACKAGE_COMPONENT} EXCLUDE_FROM_ALL)
  endif()
  add_custom_target(package_files ALL DEPENDS ${casedesk_package_outputs})
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL casedesk_package_web)

# The package built from this build and read back (packaging/package_test.sh); it needs dpkg-dev
# (dpkg-shlibdeps), as `make package` does, and is linted where lintian is installed.
if(BUILD_TESTING)
  add_test(NAME package COMMAND bash ${CASEDESK_PACKAGE_SOURCE}/package_test.sh ${CMAKE_BINARY_DIR}
                                ${CMAKE_SOURCE_DIR} ${CASEDESK_FORMS})
  set_tests_properties(package PROPERTIES LABELS package TIMEOUT 180)
endif()

set(CPACK_PACKAGE_NAME ${CASEDESK_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "casedesk-forms")
set(CPACK_PACKAGE_CONTACT ${CASEDESK_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "court forms of an insolvency case on an 80x25 terminal")
set(CPACK_PACKAGE_DESCRIPTION
    "Four full-screen text-mode programs (WAGEPLAN, BIZLEDGR, SECFACTS, FIRMLEDG)
with which the court forms of a debtor's insolvency case are filled in, each
form kept as one fixed-length record of the case's data file, with their help
files and a launcher, CASEDESK.EXE. CASEPRINT prints a case's forms as text,
JSON or PDF; CASEFILL fills them in from JSON. CASEWEB serves the package to a
web browser, one program per user, under systemd.
.
The package directory is /opt/casedesk; a desk per user is laid out with
/usr/share/casedesk-forms/make-desk.sh.")
set(CPACK_GENERATOR DEB)
# The absolute destinations (/usr/share, /lib/systemd) are staged under DESTDIR beside the package
# directory, which stays at the build's install prefix.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};${CASEDESK_PACKAGE_COMPONENT};/")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_NAME ${CASEDESK_PACKAGE_NAME})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CASEDESK_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# CASEPRINT draws its PDFs in DejaVu Sans Mono; ncurses-term has the terminal descriptions that
# ncurses-base lacks (PuTTY's among them); adduser makes CASEWEB's system user.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, ncurses-term, adduser")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CASEDESK_PACKAGE_SOURCE}/postinst ${CASEDESK_PACKAGE_SOURCE}/prerm
    ${CASEDESK_PACKAGE_SOURCE}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
