#!/usr/bin/env bash
# Benchmarks under Wine; see tests/bench/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
DISPLAY=$("$PLENQ_ROOT/scripts/wine-up.sh")
export DISPLAY
# The benchmarks are not in the default build.
cmake --build "$PLENQ_ROOT/$PLENQ_BUILD" -j"$(nproc)" --target benches
export PLENQ_DIST="$PLENQ_ROOT/$PLENQ_BUILD/dist"
for b in "$PLENQ_ROOT/$PLENQ_BUILD"/tests/bench_*.exe; do
    case "$b" in *bench_minimal_window.exe|*bench_plain_composition.exe) continue;; esac
    [ -e "$b" ] || continue
    wine "$b"
done
