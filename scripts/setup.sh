#!/usr/bin/env bash
# Installs what the build and the tests need and is missing (Debian, as root).
set -euo pipefail
packages=(g++-mingw-w64-i686-posix mingw-w64-i686-dev g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev cmake make wine wine32:i386 wine64 xvfb xauth
          fonts-wqy-microhei googletest locales x11-utils imagemagick python3)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm (for the SQLite source) may come from Debian or with a Node.js of its own.
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" != 0 ]; then
        echo "missing packages: ${missing[*]} (run as root to install them)" >&2
        exit 1
    fi
    echo "installing: ${missing[*]}"
    dpkg --print-foreign-architectures | grep -q i386 || dpkg --add-architecture i386
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi
# The update tests sign a stand-in package with these; without them those cases are skipped.
if ! command -v osslsigncode >/dev/null 2>&1 || ! command -v openssl >/dev/null 2>&1; then
    if [ "$(id -u)" = 0 ]; then
        { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq osslsigncode openssl; } >/dev/null 2>&1 ||
            echo "note: osslsigncode is not available; the signed-package tests will be skipped" >&2
    fi
fi
# Wine takes its ANSI code page (936) and the program's arguments from this locale.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf8$'; then
    if [ "$(id -u)" = 0 ]; then
        sed -i 's/^# *zh_CN.UTF-8 UTF-8/zh_CN.UTF-8 UTF-8/' /etc/locale.gen
        grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen || echo 'zh_CN.UTF-8 UTF-8' >> /etc/locale.gen
        locale-gen >/dev/null
    else
        echo "warning: the zh_CN.UTF-8 locale is missing; non-ASCII arguments will not reach the program" >&2
    fi
fi
"$(dirname "$0")/fetch-sqlite.sh" "$(dirname "$0")/../build/_deps/sqlite"
