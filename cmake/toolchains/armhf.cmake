# 32-bit ARM with hardware floating point (armhf, Android's armeabi-v7a):
# cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/armhf.cmake
set(PUPPY_TRIPLET arm-linux-gnueabihf)
set(PUPPY_PROCESSOR armv7l)
set(PUPPY_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
