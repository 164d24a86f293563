# The install tests, run by `make package-tests` on the package build:
#   install.staged          cmake --install into a staging directory, then the
#                           installed programs, menu entry, icon and man pages
#   install.debian_package  the .deb's fields and contents, lintian, and the
#                           package installed with apt-get, run and removed
# They need the programs built and (the second) `cpack` run first; the
# window checks need an X server (without DISPLAY they start xvfb-run).

option(NODVAREL_INSTALL_TESTS "Add the tests of the install and of the Debian package" OFF)
if(NOT NODVAREL_INSTALL_TESTS OR WIN32)
  return()
endif()
if(NOT TARGET xprobe)
  message(FATAL_ERROR "The install tests need tools/xprobe")
endif()

enable_testing()
set(install_test_dir ${CMAKE_CURRENT_LIST_DIR})
string(JOIN , installed_program_list ${installed_programs})
add_test(NAME install.staged
  COMMAND ${install_test_dir}/staged_install_test.sh
          ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION} ${installed_program_list}
          $<TARGET_FILE:xprobe>)
add_test(NAME install.debian_package
  COMMAND ${install_test_dir}/debian_package_test.sh
          ${PROJECT_BINARY_DIR} ${PROJECT_BINARY_DIR}/${CPACK_DEBIAN_FILE_NAME} ${PROJECT_VERSION}
          ${installed_program_list})
# The package test installs into the system; nothing else runs beside it.
set_tests_properties(install.staged install.debian_package PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)
