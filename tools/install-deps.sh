#!/usr/bin/env bash
# shellcheck disable=SC2034  # the package lists are read by name, packages_<group>
# Installs the Debian packages the build and the tests need, skipping what is already there.
# Usage: tools/install-deps.sh [group...]
#   groups: host (default), build, art, sound, windows, otherfonts, sdl, sdl_tests, package, web
# A player's build of kerimo2 (the run command) needs only build, art and sdl.
set -euo pipefail

# What every build runs: CMake, make, the compiler and Debian's Python for the build's scripts.
packages_build=(cmake make g++ python3)
# The host preset: the build, the test and benchmark libraries, the scenario runner's JSON library,
# clang with libFuzzer for the fuzzing of the ranking and name files, and the lint of the sources
# (tools/check-format.sh: clang-format, shellcheck, flake8).
packages_host=("${packages_build[@]}" libgtest-dev libbenchmark-dev nlohmann-json3-dev clang-format
    clang libclang-rt-14-dev shellcheck flake8)
# Pictures: drawn as SVG and code, rasterised and converted with Debian's tools.
packages_art=(librsvg2-bin python3-pil python3-numpy fonts-dejavu-core fonts-ipafont-gothic)
# Sounds: synthesised and compiled by our own code; timidity renders the music for previews.
packages_sound=(timidity fluid-soundfont-gm sox)
# The Windows programs: cross compiler and resource compiler, and Wine with a virtual X server to run
# them; Japanese fonts and locale for their texts; LTris, the peer game whose demo plays beside the
# game when its frames and processor share are measured (tools/measure-frames.sh).
packages_windows=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-tools wine64 wine
    xvfb xdotool imagemagick locales fonts-noto-cjk fonts-wine ltris)
# For the tests only: common Japanese fonts that are not the game's own. With them the system's
# first Japanese match is another font than the one the game ships, and the game must look the
# same all the same.
packages_otherfonts=(fonts-vlgothic fonts-unifont)
# The native program kerimo2: SDL2 with its font library, Xlib, FluidSynth with a small General
# MIDI set, the font of the texts.
packages_sdl=(pkg-config libsdl2-dev libsdl2-ttf-dev libx11-dev libfluidsynth-dev timgm6mb-soundfont
    fonts-ipafont-gothic)
# kerimo2's end-to-end tests: a virtual X server, xdotool, xmodmap, xprop and another program's
# window (xmessage), with a session bus and Python's D-Bus binding for the stand-in input method;
# X core fonts, without which SDL cannot show its message box in that X server (the error box the
# tests must see), and mkfontscale to make the game's font one of them.
packages_sdl_tests=(xvfb xdotool imagemagick x11-utils x11-xserver-utils fonts-urw-base35
    xfonts-utils dbus-daemon dbus-bin python3-dbus python3-gi)
# kerimo2's Debian package (cpack) and its checks: dpkg-shlibdeps for its dependencies, lintian,
# the desktop entry's and the AppStream metadata's validators, the manual page's formatter.
packages_package=(dpkg-dev lintian desktop-file-utils appstream man-db file binutils)

# The browser build (the web preset): Debian's Emscripten with its prebuilt libraries, so nothing is
# downloaded at build time; node runs the WebAssembly tests (named here, though Emscripten depends
# on it, because the tests call it themselves). GoogleTest's source and nlohmann-json's headers are
# compiled into the tests with em++. The pictures and sounds are made for it as for the native
# builds (art, sound); zip packs the site (tools/make-web.sh). The page's tests run it in Debian's
# Chromium, headless, driven through its WebDriver with Python's selenium.
packages_web=("${packages_build[@]}" emscripten nodejs libgtest-dev nlohmann-json3-dev zip
    chromium chromium-driver python3-selenium)
# The texts' glyph atlas, rendered on the build machine with the native program's font library and
# font (tools/glyph_atlas).
packages_web+=(pkg-config libsdl2-ttf-dev fonts-ipafont-gothic)

wanted=()
for group in "${@:-host}"; do
    var="packages_${group}[@]"
    wanted+=("${!var}")
done

# One query for all packages: a start-up of the run command should not wait on dozens of them.
installed=" $({ dpkg-query -W -f='${db:Status-Abbrev}|${Package}\n' "${wanted[@]}" 2>/dev/null ||
    true; } | sed -n 's/^ii *|//p' | tr '\n' ' ') "
missing=()
for package in "${wanted[@]}"; do
    if [[ "$installed" != *" $package "* ]]; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
