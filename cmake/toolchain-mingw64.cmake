# Cross-compile the same sources for 64-bit Windows with MinGW-w64 (posix thread model). The
# product is the 32-bit build; this tree tests the code on machines that run only 64-bit programs.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TOOLCHAIN_PREFIX x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
# ctest runs the Windows test executables through Wine's 64-bit loader.
set(CMAKE_CROSSCOMPILING_EMULATOR env PLENQ_ARCH=x86_64 ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
