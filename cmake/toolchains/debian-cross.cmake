# Cross-building for a Debian architecture with Debian's cross compilers (g++-<triplet>) against a
# sysroot of that architecture's packages (scripts/cross-test.sh makes one), and running what is built
# under qemu's user-mode emulator. The including file sets PUPPY_TRIPLET, PUPPY_PROCESSOR and
# PUPPY_QEMU; the sysroot comes as -DCMAKE_SYSROOT=... (or PUPPY_SYSROOT in the environment).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${PUPPY_PROCESSOR})
set(CMAKE_C_COMPILER ${PUPPY_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${PUPPY_TRIPLET}-g++)

if(NOT CMAKE_SYSROOT AND DEFINED ENV{PUPPY_SYSROOT})
  set(CMAKE_SYSROOT $ENV{PUPPY_SYSROOT})
endif()
if(NOT CMAKE_SYSROOT)
  message(FATAL_ERROR "cross-building needs a sysroot: -DCMAKE_SYSROOT=<folder> (scripts/cross-test.sh makes one)")
endif()

# Headers, libraries and CMake packages from the sysroot only; programs (python3, javac) from the host.
set(CMAKE_FIND_ROOT_PATH ${CMAKE_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_LIBRARY_ARCHITECTURE ${PUPPY_TRIPLET})

# The host's pkg-config, reading the sysroot's .pc files and prefixing the paths they give.
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_LIBDIR} "${CMAKE_SYSROOT}/usr/lib/${PUPPY_TRIPLET}/pkgconfig:${CMAKE_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${CMAKE_SYSROOT})

# ctest runs the tests (and gtest_discover_tests lists them) through qemu, which loads the program's
# libraries from the sysroot.
find_program(PUPPY_QEMU_PROGRAM ${PUPPY_QEMU} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PUPPY_QEMU_PROGRAM} -L ${CMAKE_SYSROOT})
