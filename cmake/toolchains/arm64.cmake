# 64-bit ARM (arm64, Android's arm64-v8a): cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/arm64.cmake
set(PUPPY_TRIPLET aarch64-linux-gnu)
set(PUPPY_PROCESSOR aarch64)
set(PUPPY_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
