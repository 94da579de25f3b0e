#!/usr/bin/env bash
# Makes sure the Wine prefix exists, a persistent wineserver runs and a display is there.
# Prints the DISPLAY to use. Safe to call from several processes at once.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9
if [ -z "${DISPLAY:-}" ]; then
    DISPLAY=$PLENQ_XVFB_DISPLAY
    n=${DISPLAY#:}
    if [ ! -e "/tmp/.X11-unix/X$n" ]; then
        (setsid Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 9>&- &)
        for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    fi
fi
export DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i </dev/null >/dev/null 2>&1 9>&- || true
    wineserver -w 9>&- || true
fi
# One persistent wineserver for the whole run: every later start is cheap. A second
# one for the same prefix exits at once.
wineserver -p </dev/null >/dev/null 2>&1 9>&- || true
echo "$DISPLAY"
