# Cross-compiles nodvarel for 64-bit Windows with Debian's MinGW-w64
# (packages g++-mingw-w64-x86-64 and binutils-mingw-w64-x86-64):
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# The compilers of the posix thread model are used (their libstdc++ has
# std::mutex and std::thread, which GoogleTest needs; the win32 model's has
# not in GCC 12). The C and C++ runtimes (libgcc, libstdc++, winpthread) are
# linked statically, so the .exe needs nothing on the Windows machine beyond
# the system's own DLLs.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLET x86_64-w64-mingw32 CACHE STRING "Target triplet of the MinGW-w64 cross tools")

find_program(CMAKE_C_COMPILER NAMES ${MINGW_TRIPLET}-gcc-posix ${MINGW_TRIPLET}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${MINGW_TRIPLET}-g++-posix ${MINGW_TRIPLET}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres REQUIRED)
find_program(CMAKE_AR ${MINGW_TRIPLET}-ar REQUIRED)
find_program(CMAKE_RANLIB ${MINGW_TRIPLET}-ranlib REQUIRED)
find_program(CMAKE_OBJDUMP ${MINGW_TRIPLET}-objdump)

# Headers, libraries and packages come from the target's sysroot only;
# programs (the compilers, windres) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything from the toolchain's own runtime linked in statically.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# The test programs cannot run on the build machine: list their tests when
# ctest runs (on Windows), not after each link.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# Release at -O2, as the Linux builds that the tests run in: at -O3 GCC 12
# reports false -Wrestrict warnings inside libstdc++ for "text" + std::string
# (GCC bugs 105329 and 105651), which -Werror turns into errors. The
# program's computations are small; -O3 gains nothing measurable for them.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags of the Release build")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags of the Release build")
