# Cross toolchain: 64-bit Windows. Used to run the tests where the host kernel
# cannot execute 32-bit code (and with it Wine's 32-bit half).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
