#!/usr/bin/env bash
# Starts the browser from build/dist under Wine. Without a display it starts Xvfb, waits for
# the main window, shows its status bar (as View > Status Bar does), saves
# build/screenshot.png, checks that the picture shows the whole maximised window with its
# status bar, and keeps the browser running until Ctrl+C.
#   run.sh --check   the same on any display, in a copy of the program folder; the browser
#                    is ended after the check and the exit code tells whether it passed.
# The virtual display runs no window manager, which would give the maximised window its size:
# there the program runs unmanaged, as the tests do.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
check=0
if [ "${1:-}" = "--check" ]; then
    check=1
    shift
fi
headless=$check
{ [ -z "${DISPLAY:-}" ] || ! xdpyinfo -display "$DISPLAY" >/dev/null 2>&1; } && headless=1
DISPLAY=$("$PLENQ_ROOT/scripts/wine-up.sh")
export DISPLAY
dist=${PLENQ_DIST:-$PLENQ_ROOT/$PLENQ_BUILD/dist}
bin=${PLENQ_BIN:-$PLENQ_ROOT/$PLENQ_BUILD/tests}
shot=$PLENQ_ROOT/build/screenshot.png
probe=$bin/window_probe.exe

folder=$dist
if [ "$check" = 1 ]; then
    # The check leaves the program folder of `make run`, and its profile, alone.
    folder=$(mktemp -d "$PLENQ_ROOT/build/run-check.XXXXXX")
    cp -r "$dist"/. "$folder"/
    rm -rf "$folder/PlenqUser"
    shot=$folder.png
fi

# Wine reads the per-program setting when the program starts; it is put back right after.
managed_key='HKCU\Software\Wine\AppDefaults\PlenqExplorer.exe\X11 Driver'
restore_managed=
if [ "$headless" = 1 ]; then
    if ! wine reg query "$managed_key" /v Managed 2>/dev/null | grep -q 'REG_SZ *N'; then
        wine reg add "$managed_key" /v Managed /d N /f >/dev/null 2>&1
        restore_managed=1
    fi
fi
put_back_managed() {
    if [ -n "$restore_managed" ]; then
        wine reg delete "$managed_key" /v Managed /f >/dev/null 2>&1 || true
        restore_managed=
    fi
}

cd "$folder"
wine PlenqExplorer.exe "$@" &
pid=$!
if [ "$headless" = 0 ]; then
    trap 'kill $pid 2>/dev/null; wineserver -k 2>/dev/null || true' INT TERM
    wait $pid || true
    exit 0
fi

# Screen coordinates of the window and its status bar, once the bar is shown.
failed=
if [ -f "$probe" ]; then
    place=$(wine "$probe" show-status-bar 2>&1 | tr -d '\r' | tail -1) || failed="the status bar could not be shown: $place"
else
    failed="$probe is missing (build the tests)"
    sleep 5
fi
put_back_managed
sleep 1
import -window root "$shot" && echo "screenshot: ${shot#$PLENQ_ROOT/}"

# The picture must show the whole maximised window and, along its bottom, the status bar with
# its toolbar: a strip of many colours that reaches the screen's right edge.
if [ -z "$failed" ]; then
    read -r zoomed wl wt wr wb bl bt br bb <<<"$place"
    size=$(identify -format '%w %h' "$shot")
    read -r sw sh <<<"$size"
    if [ "$zoomed" != 1 ] || [ "$wl" -gt 0 ] || [ "$wt" -gt 0 ] || [ "$wr" -lt "$sw" ] || [ "$wb" -lt "$sh" ]; then
        failed="the window is not maximised over the screen ($wl,$wt)-($wr,$wb)"
    elif [ "$bl" -lt 0 ] || [ "$br" -gt "$sw" ] || [ "$bb" -gt "$sh" ] || [ "$bt" -ge "$bb" ]; then
        failed="the status bar ($bl,$bt)-($br,$bb) is not on the screen"
    else
        strip="$((br - bl))x$((bb - bt))+$bl+$bt"
        colours=$(convert "$shot" -crop "$strip" +repage -format '%k' info:)
        edge=$(convert "$shot" -crop "40x$((bb - bt))+$((br - 40))+$bt" +repage -format '%[fx:int(mean*1000)]' info:)
        if [ "$colours" -lt 8 ] || [ "$edge" -lt 50 ]; then
            failed="no status bar in the picture at ($bl,$bt)-($br,$bb): $colours colours, right end $edge/1000"
        fi
    fi
fi
[ -n "$failed" ] && echo "screenshot check failed: $failed" >&2

if [ "$check" = 1 ]; then
    wine "$probe" end >/dev/null 2>&1 || kill $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    cd "$PLENQ_ROOT"
    rm -rf "$folder"
    [ -z "$failed" ] && rm -f "$shot"
    [ -z "$failed" ] && echo "screenshot check passed"
    [ -z "$failed" ]
    exit
fi
echo "The browser runs on the virtual display $DISPLAY; press Ctrl+C to end it."
trap 'put_back_managed; kill $pid 2>/dev/null; wineserver -k 2>/dev/null || true' INT TERM
wait $pid || true
