#!/usr/bin/env bash
# Builds the product (the 32-bit build/dist/) and the tests of the architecture this machine
# runs: the 32-bit tree build/ where it can run 32-bit programs, else a 64-bit tree of the same
# sources (see arch.sh).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/arch.sh"
cd "$PLENQ_ROOT"
jobs=$(nproc 2>/dev/null || echo 2)
echo "tests and run: $PLENQ_ARCH, since $PLENQ_ARCH_WHY"
cmake -S . -B build -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw32.cmake >/dev/null
if [ "$PLENQ_ARCH" = i686 ]; then
    cmake --build build -j"$jobs"
else
    cmake --build build -j"$jobs" --target PlenqExplorer dist_data
    cmake -S . -B "$PLENQ_BUILD" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake \
        -DPLENQ_DEPS="$PLENQ_ROOT/build/_deps" >/dev/null
    cmake --build "$PLENQ_BUILD" -j"$jobs"
fi
