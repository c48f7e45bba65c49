#!/usr/bin/env bash
# Makes a Wine prefix ready for the game, once: a 64-bit prefix whose programs run in a 640×480
# virtual desktop (so the game's change of display mode never touches the real screen), with
# Direct3D drawing through GDI and without its command-stream thread (which spins a core), with
# the dialog fonts that give message boxes their caption buttons, and with the Japanese font names
# that the game and the launcher ask for drawn by the font the game ships (IPAGothic), so that the
# picture does not depend on which Japanese fonts this machine has. A prefix that was made ready
# before with these settings is left as it is; one made with older settings (its marker names
# another version) is made again: it holds nothing of the player's.
#
# Usage: tools/wine-prefix.sh <prefix folder>
# Uses the caller's DISPLAY if there is one; Wine needs none to set a prefix up.
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 <prefix folder>" >&2
    exit 2
fi
prefix="$1"
# The marker's version goes up with every change of the settings below.
ready="$prefix/.kerimo2-ready-2"
[ -f "$ready" ] && exit 0

# A half-made prefix (an interrupted earlier run) is made again from nothing.
rm -rf "$prefix"
mkdir -p "$prefix"
prefix="$(cd "$prefix" && pwd)"
export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all

wineboot -i >"$prefix/kerimo2-wineboot.log" 2>&1
wineserver -w

# The settings as a registry file of the Unicode form (UTF-16LE with a byte-order mark), so that
# the Japanese font names arrive whatever this shell's locale is.
settings="$prefix/drive_c/kerimo2-settings.reg"
printf '\xff\xfe' >"$settings"
iconv -f UTF-8 -t UTF-16LE >>"$settings" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="640x480"

[HKEY_CURRENT_USER\Software\Wine\Direct3D]
"csmt"=dword:00000000
"renderer"="gdi"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"MS Gothic"="IPAGothic"
"ＭＳ ゴシック"="IPAGothic"
"MS PGothic"="IPAGothic"
"ＭＳ Ｐゴシック"="IPAGothic"
REG
# The game's font, also for the launcher's dialogs: the copy in the prefix's own font folder is
# there whatever fontconfig offers.
font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
if [ ! -f "$font" ]; then
    echo "wine-prefix: $font is missing: install fonts-ipafont-gothic (tools/install-deps.sh art)" >&2
    exit 1
fi
cp "$font" "$prefix/drive_c/windows/Fonts/ipag.ttf"
wine regedit /S 'C:\kerimo2-settings.reg'
wineserver -w
rm -f "$settings"
if ! grep -q '"Default"="640x480"' "$prefix/user.reg" ||
    ! grep -q '"MS Gothic"="IPAGothic"' "$prefix/user.reg"; then
    echo "wine-prefix: the settings did not reach the registry of $prefix" >&2
    exit 1
fi

fonts=/usr/share/wine/fonts
if [ -d "$fonts" ]; then
    cp "$fonts"/marlett.ttf "$fonts"/tahoma*.ttf "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
fi
touch "$ready"
