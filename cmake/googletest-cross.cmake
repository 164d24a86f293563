# GoogleTest for a cross build. Debian ships GoogleTest for the build machine
# only, plus its sources (package googletest); a cross build compiles those
# sources with the target's compiler, in a binary directory of their own.
# The targets it defines (GTest::gtest, GTest::gtest_main, GTest::gmock,
# GTest::gmock_main) are the ones find_package(GTest) gives natively.

set(NODVAREL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for the cross build")
if(NOT EXISTS ${NODVAREL_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest sources not found in ${NODVAREL_GOOGLETEST_SOURCE} (Debian package googletest)")
endif()

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${NODVAREL_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# Third-party code: built without our warning flags and without -Werror.
foreach(target gtest gtest_main gmock gmock_main)
  set_property(TARGET ${target} PROPERTY COMPILE_OPTIONS -w)
endforeach()
