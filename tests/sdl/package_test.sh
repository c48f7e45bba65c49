#!/usr/bin/env bash
# kerimo2's Debian package from the sdl build, checked as Debian's tools and a player see it:
#
#   1. cpack makes kerimo2_VERSION_ARCH.deb; lintian reports no error; its control fields (section,
#      dependencies found by dpkg-shlibdeps plus the font and the sound font), the file list
#      with owners and modes, a stripped program
#   2. unpacked into a scratch root (dpkg-deb -x; nothing is installed on the machine): the
#      desktop entry (desktop-file-validate), the AppStream metadata (appstreamcli validate), the
#      icons, the manual page (every option of --help, no groff warning), the copyright file with
#      the font's licence, the font's link to the system's copy
#   3. the unpacked usr/games/kerimo2, started from there under Xvfb with a scratch HOME and data
#      folder, finds its data, plays a game of 上級 with fast drops to the ranking, writes the
#      ranking file and quits with ESC
#   4. an installation by hand to /usr/local (DESTDIR) has the same layout and starts as well
# The scratch trees are removed at the end; screenshots and logs stay in <sdl build>/package_test/.
#
# Usage: tests/sdl/package_test.sh <sdl build folder>
# Needs the sdl preset built and the packages of tools/install-deps.sh sdl sdl_tests package.
# Prints "N passed, M failed" and exits non-zero on any failure.
set -uo pipefail

if [ $# -ne 1 ] || [ ! -x "$1/kerimo2" ] || [ ! -f "$1/CPackConfig.cmake" ]; then
    echo "usage: $0 <sdl build folder> (with kerimo2 built)" >&2
    exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
out="$build/package_test"
rm -rf "$out"
mkdir -p "$out"
# shellcheck source=tests/sdl/sdl_session.sh
source "$here/sdl_session.sh"

########################################################################################
say "the package"
deb=""
if cpack --config "$build/CPackConfig.cmake" -B "$out/cpack" >"$out/cpack.log" 2>&1; then
    deb="$(find "$out/cpack" -maxdepth 1 -name 'kerimo2_*.deb' | head -n 1)"
fi
if [ -z "$deb" ]; then
    fail "cpack makes the package" "$(tail -n 5 "$out/cpack.log")"
    report_end
    exit
fi
pass "cpack makes the package" "$(basename "$deb"), $(stat -c %s "$deb") bytes"
version="$(dpkg-deb -f "$deb" Version)"

# lintian takes seconds of processor: it runs while the game below waits on its keys.
lintian --display-info "$deb" >"$out/lintian.txt" 2>&1 &
lintian_pid=$!

check "control: package kerimo2 in section games, maintained, with a description" bash -c "
    [ \"\$(dpkg-deb -f '$deb' Package Section Priority)\" = 'Package: kerimo2
Section: games
Priority: optional' ] && dpkg-deb -f '$deb' Maintainer | grep -q '<.*@.*>' &&
    dpkg-deb -f '$deb' Description | sed -n 2p | grep -q ."
depends="$(dpkg-deb -f "$deb" Depends)"
missing=""
for wanted in timgm6mb-soundfont fonts-ipafont-gothic libsdl2-2.0-0 libsdl2-ttf-2.0-0 \
    libfluidsynth3 libc6 libstdc++6; do
    [[ ", $depends," == *", $wanted"[,\ ]* ]] || missing+=" $wanted"
done
if [ -z "$missing" ]; then
    pass "Depends: the libraries found by dpkg-shlibdeps, the font and the sound font" "$depends"
else
    fail "Depends: the libraries found by dpkg-shlibdeps, the font and the sound font" \
        "missing$missing in: $depends"
fi

# The whole file list, owner root, modes as Debian wants them: directories 755, the program 755,
# everything else 644; the font a link.
dpkg-deb -c "$deb" | awk '{ sub(/^\.\//, "", $6); print $1, $2, $6, $7, $8 }' >"$out/files.txt"
check "the files, their owners and modes" \
    /usr/bin/python3 -B "$here/package_check.py" files "$out/files.txt"
check "the control files are root-owned, 644" bash -c "dpkg-deb --ctrl-tarfile '$deb' |
    tar -tvf - | awk '\$1 !~ /^d/ && (\$1 != \"-rw-r--r--\" || \$2 != \"root/root\")' |
    { ! grep .; }"

########################################################################################
say "the package's files, unpacked into a scratch root"
root="$out/root"
dpkg-deb -x "$deb" "$root"
data_dir="$root/usr/share/games/kerimo2"
check "the program is stripped" bash -c "! readelf -S '$root/usr/games/kerimo2' | grep -q '\.symtab' &&
    file -b '$root/usr/games/kerimo2' | grep -o 'stripped'"
check "desktop-file-validate accepts the desktop entry" \
    desktop-file-validate "$root/usr/share/applications/kerimo2.desktop"
check "the desktop entry starts kerimo2 with its icon, a logic game" bash -c "
    f='$root/usr/share/applications/kerimo2.desktop'
    grep -qx 'Exec=kerimo2' \"\$f\" && grep -qx 'Icon=kerimo2' \"\$f\" &&
    grep -qx 'Categories=Game;LogicGame;' \"\$f\" && grep -qx 'Name=ケリモⅡ' \"\$f\" &&
    grep -qx 'Name\[ja\]=ケリモⅡ' \"\$f\""
metainfo="$(find "$root/usr/share/metainfo" -name '*.metainfo.xml' | head -n 1)"
appstreamcli validate --no-net "$metainfo" >"$out/appstream.txt" 2>&1
appstream_status=$?
check "appstreamcli validate accepts the metainfo, no errors or warnings" bash -c "
    [ $appstream_status = 0 ] && ! grep -E '^(E|W):' '$out/appstream.txt' && tail -n 1 '$out/appstream.txt'"
check "the metainfo names the desktop entry, the program and this version as its release" \
    /usr/bin/python3 -B "$here/package_check.py" metainfo "$metainfo" "$version"
check "the icons: PNGs of their sizes in true colour with alpha" bash -c "
    for size in 16 24 32 48 64 128 256; do
        file -b '$root'/usr/share/icons/hicolor/\${size}x\${size}/apps/kerimo2.png |
            grep -q \"^PNG image data, \$size x \$size, 8-bit/color RGBA\" || { echo \"\$size: wrong\"; exit 1; }
    done; echo 7 sizes"
man_page="$root/usr/share/man/man6/kerimo2.6.gz"
check "the manual page formats without a warning" bash -c "
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l '$man_page' 2>&1 >'$out/kerimo2.6.txt' | { ! grep .; } &&
    grep -c . '$out/kerimo2.6.txt'"
check "the manual page describes every option of --help" bash -c "
    missing=''
    for option in \$('$root/usr/games/kerimo2' --help | grep -o -- '--[a-z-]*' | sort -u); do
        grep -q -- \"^ *\$option\" '$out/kerimo2.6.txt' || missing+=\" \$option\"
    done
    [ -z \"\$missing\" ] && echo 'all options' || { echo \"not described:\$missing\"; exit 1; }"
check "the copyright file holds the game's paragraph and the font's licence" bash -c "
    f='$root/usr/share/doc/kerimo2/copyright'
    grep -q '^Files: \*' \"\$f\" && grep -q '^Files: usr/share/games/kerimo2/ipag.ttf' \"\$f\" &&
    grep -q 'IPA Font License Agreement v1.0' \"\$f\" && grep -q 'construed under the laws of Japan' \"\$f\" &&
    gzip -dc '$root/usr/share/doc/kerimo2/changelog.gz' | head -n 1 | grep -F 'kerimo2 ($version)'"
check "the font is a relative link to the system's IPAGothic" bash -c "
    link=\"\$(readlink '$data_dir/ipag.ttf')\"
    case \"\$link\" in /*) echo \"absolute: \$link\"; exit 1;; esac
    target=\"\$(realpath -m \"/usr/share/games/kerimo2/\$link\")\"
    [ -f \"\$target\" ] && echo \"\$link -> \$target\""

########################################################################################
say "the unpacked program, from its installed place, plays a game to the ranking"
sdl_session "$out"
export HOME="$out/home"
data="$out/data"
mkdir -p "$HOME" "$data"
# Ten rows below any result, so that the game's result enters at the top.
minus_one_rows='[["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""]]'
native craft "$data/zyou.pod" "$minus_one_rows"
cp "$data/zyou.pod" "$out/zyou-before.pod"
program="$root/usr/games/kerimo2"
if start game --scale 1 --data-dir "$data" --name Tester; then
    check "it finds its data: the opening screen with 中級 selected" \
        poll 10 01-opening screen opening "$(png 01-opening)" "$data_dir" 1
    key Down
    key Return
    check "Down and RETURN: a paused game of 上級" \
        poll 3 02-paused screen play "$(png 02-paused)" "$data_dir" 0 paused
    key Return
    # Down held, repeating, until the game's end writes its result (quicker to see in the file
    # than in a screenshot).
    e2e_keydown "$WINDOW" Down
    started=$SECONDS
    until ! cmp -s "$out/zyou-before.pod" "$data/zyou.pod" || [ $((SECONDS - started)) -ge 60 ]; do
        sleep 0.2
    done
    e2e_keyup "$WINDOW" Down
    if ! cmp -s "$out/zyou-before.pod" "$data/zyou.pod"; then
        pass "Down held: fast drops end the game" "after $((SECONDS - started)) s"
        check "the ranking shows the new entry in red" poll 5 03-ranking \
            native ranking "$(png 03-ranking)" "$data_dir" "$data/zyou.pod" 0
        check "zyou.pod holds the entry of Tester made now" \
            native entered "$out/zyou-before.pod" "$data/zyou.pod" Tester
    else
        fail "Down held: fast drops end the game" "no result in zyou.pod after 60 s"
    fi
    key Escape
    ends "ESC on the ranking ends the program"
    check "it complained of nothing (music, font, files)" bash -c "! grep -vF 'kerimo2: created $data/' '$out/game.log'"
    check "its files went to the data folder, nothing into HOME" bash -c "
        [ -z \"\$(find '$HOME' -mindepth 1)\" ] && ls '$data' | tr '\n' ' '"
else
    fail "the game window appears" "no window titled $GAME_TITLE within 30 s (log: $out/game.log)"
fi

wait "$lintian_pid"
lintian_status=$?
check "lintian reports no error" bash -c "[ $lintian_status = 0 ] && ! grep '^E:' '$out/lintian.txt' &&
    { grep '^[WI]:' '$out/lintian.txt' | cut -d' ' -f3 | sort | uniq -c | tr -s ' \n' ' '; echo; }"

########################################################################################
say "an installation by hand to /usr/local"
DESTDIR="$out/local" cmake --install "$build" --prefix /usr/local >"$out/install.log" 2>&1
local_root="$out/local/usr/local"
check "the same layout under /usr/local" bash -c "
    cd '$local_root' && [ -x games/kerimo2 ] && [ -f share/games/kerimo2/fhsprite.bmp ] &&
    [ -f share/applications/kerimo2.desktop ] && [ -f share/man/man6/kerimo2.6.gz ] &&
    target=\"\$(realpath -m \"/usr/local/share/games/kerimo2/\$(readlink share/games/kerimo2/ipag.ttf)\")\" &&
    [ -f \"\$target\" ] && echo \"the font: \$target\""
program="$local_root/games/kerimo2"
local_data="$local_root/share/games/kerimo2"
if start local --scale 1 --data-dir "$data"; then
    # Without --name, as from the desktop's menu: the name entry, the name of the game above.
    check "it finds its data: the name entry, filled from krm.ini" poll 10 10-local-name-entry \
        native name-entry "$(png 10-local-name-entry)" "$local_data" none 6
    key Return
    check "RETURN: the opening screen" \
        poll 5 11-local-opening screen opening "$(png 11-local-opening)" "$local_data" 1
    key Escape
    ends "ESC on the opening ends the program" local
else
    fail "the game window of the /usr/local installation appears" "log: $out/local.log"
fi

rm -rf "$root" "$out/local" "$out/cpack/_CPack_Packages"
check "the scratch trees are removed" bash -c "[ ! -e '$root' ] && [ ! -e '$out/local' ]"
echo "screenshots, logs and the package: $out"
report_end
