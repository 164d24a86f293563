# What `cmake --install` puts where, and the packages CPack makes of it.
#
# On Linux the programs install as a desktop program, in the GNU layout:
#   bin/                               nodvarel, nodvarel-snapshot, nodvarel-study
#   share/applications/nodvarel.desktop  the menu entry (runs nodvarel --example)
#   share/icons/hicolor/48x48/apps/    nodvarel.png, the window icon
#   share/man/man1/                    a compressed man page per program
#   share/nodvarel/examples/           the example networks and their attribution
#   share/doc/nodvarel/                copyright and changelog
# On Windows (the cross build) one flat folder: nodvarel.exe, examples/ and
# README.txt, for the zip.
#
# Included from the top-level CMakeLists.txt after every program is defined;
# a program that this tree does not build is left out.

include(GNUInstallDirs)

set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)

if(WIN32)
  install(TARGETS nodvarel RUNTIME DESTINATION .)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION examples)
  # With CR LF line ends, as Windows editors expect them.
  configure_file(${packaging_dir}/windows/README.txt ${PROJECT_BINARY_DIR}/install-docs/README.txt
                 @ONLY NEWLINE_STYLE WIN32)
  install(FILES ${PROJECT_BINARY_DIR}/install-docs/README.txt DESTINATION .)
  include(${packaging_dir}/cpack.cmake)
  return()
endif()

set(installed_programs)
foreach(program nodvarel nodvarel-snapshot nodvarel-study)
  if(TARGET ${program})
    list(APPEND installed_programs ${program})
  endif()
endforeach()
install(TARGETS ${installed_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Man pages and the changelog, compressed as Debian keeps them (gzip -9n: no
# name or time stamp in the file, so the same text gives the same bytes).
set(generated_docs ${PROJECT_BINARY_DIR}/install-docs)
set(compressed_docs)
function(add_compressed_doc source compressed)
  add_custom_command(OUTPUT ${compressed}
    COMMAND gzip -9n -c ${source} > ${compressed}
    DEPENDS ${source}
    COMMENT "Compressing ${source}"
    VERBATIM)
  set(compressed_docs ${compressed_docs} ${compressed} PARENT_SCOPE)
endfunction()

set(man_pages)
foreach(program ${installed_programs})
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${program}.1.in ${generated_docs}/${program}.1 @ONLY)
  add_compressed_doc(${generated_docs}/${program}.1 ${generated_docs}/${program}.1.gz)
  list(APPEND man_pages ${generated_docs}/${program}.1.gz)
endforeach()
set(NODVAREL_PACKAGE_MAINTAINER "nodvarel maintainers <maintainers@nodvarel.example>"
    CACHE STRING "The maintainer named in the Debian package and its changelog")
configure_file(${packaging_dir}/changelog.in ${generated_docs}/changelog @ONLY)
add_compressed_doc(${generated_docs}/changelog ${generated_docs}/changelog.gz)
add_custom_target(install-docs ALL DEPENDS ${compressed_docs})

install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging_dir}/nodvarel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The same 48 x 48 image as resources/nodvarel.ico, written as PNG by
# tools/make_icon.py --preview (the install test checks that they match).
install(FILES ${packaging_dir}/nodvarel.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/nodvarel/examples)
install(FILES ${packaging_dir}/copyright ${generated_docs}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(${packaging_dir}/cpack.cmake)
include(${packaging_dir}/tests/install_tests.cmake)
