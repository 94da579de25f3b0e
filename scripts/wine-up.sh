#!/usr/bin/env bash
# Makes sure the Wine prefix exists, a persistent wineserver runs and a display is there.
# Prints the DISPLAY to use. Safe to call from several processes at once.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9
# A display is usable only when a server answers on it: a socket or lock file left by
# an ended server (a copied /tmp, a killed run) is not enough.
display_alive() { xdpyinfo -display "$1" >/dev/null 2>&1; }
if [ -z "${DISPLAY:-}" ] || ! display_alive "$DISPLAY"; then
    DISPLAY=$PLENQ_XVFB_DISPLAY
    n=${DISPLAY#:}
    if ! display_alive "$DISPLAY"; then
        rm -f "/tmp/.X11-unix/X$n" "/tmp/.X$n-lock"
        mkdir -p "$(dirname "$WINEPREFIX")"
        (setsid Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp </dev/null \
            >"$(dirname "$WINEPREFIX")/xvfb.log" 2>&1 9>&- &)
        for _ in $(seq 1 1200); do display_alive "$DISPLAY" && break; sleep 0.1; done
        if ! display_alive "$DISPLAY"; then
            echo "wine-up: the virtual display $DISPLAY did not start:" >&2
            cat "$(dirname "$WINEPREFIX")/xvfb.log" >&2 || true
            exit 1
        fi
    fi
fi
export DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wine wineboot -i </dev/null >/dev/null 2>&1 9>&- || true
    # A program that crashes ends at once (its test fails) instead of waiting on Wine's crash dialog.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1 9>&- || true
    wineserver -w 9>&- || true
fi
# One persistent wineserver for the whole run: every later start is cheap. A second
# one for the same prefix exits at once.
wineserver -p </dev/null >/dev/null 2>&1 9>&- || true
echo "$DISPLAY"
