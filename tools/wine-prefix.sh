#!/usr/bin/env bash
# Makes a Wine prefix ready for the game, once: a 64-bit prefix whose programs run in a 640×480
# virtual desktop (so the game's change of display mode never touches the real screen), with
# Direct3D drawing through GDI and without its command-stream thread (which spins a core), and
# with the dialog fonts that give message boxes their caption buttons. A prefix that was made
# ready before is left as it is.
#
# Usage: tools/wine-prefix.sh <prefix folder>
# Uses the caller's DISPLAY if there is one; Wine needs none to set a prefix up.
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 <prefix folder>" >&2
    exit 2
fi
prefix="$1"
ready="$prefix/.kerimo2-ready"
[ -f "$ready" ] && exit 0

# A half-made prefix (an interrupted earlier run) is made again from nothing.
rm -rf "$prefix"
mkdir -p "$prefix"
prefix="$(cd "$prefix" && pwd)"
export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all

wineboot -i >"$prefix/kerimo2-wineboot.log" 2>&1
wineserver -w

settings="$prefix/drive_c/kerimo2-settings.reg"
cat >"$settings" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="640x480"

[HKEY_CURRENT_USER\Software\Wine\Direct3D]
"csmt"=dword:00000000
"renderer"="gdi"
REG
wine regedit /S 'C:\kerimo2-settings.reg'
# The launcher's dialog font "ＭＳ Ｐゴシック" drawn by the installed Japanese font under every
# locale, as Windows does; without it Wine finds no Japanese glyphs outside a Japanese locale.
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ Ｐゴシック' /d 'Noto Sans CJK JP' \
    /f >/dev/null 2>&1
wineserver -w
rm -f "$settings"
if ! grep -q '"Default"="640x480"' "$prefix/user.reg"; then
    echo "wine-prefix: the settings did not reach the registry of $prefix" >&2
    exit 1
fi

fonts=/usr/share/wine/fonts
if [ -d "$fonts" ]; then
    cp "$fonts"/marlett.ttf "$fonts"/tahoma*.ttf "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
fi
touch "$ready"
