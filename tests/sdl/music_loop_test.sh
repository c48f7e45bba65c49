#!/usr/bin/env bash
# The native program's music loops without a seam: kerimo2 plays a piece in a loop through
# SDL's disk audio driver (faster than real time, no sound device or display needed), and the
# same piece compiled twice in a row is played the same way; from the first sound on, both
# recordings must be identical sample for sample across the loop's join.
#
# Usage: tests/sdl/music_loop_test.sh <sdl build folder>
# Needs the sdl preset built. Its recordings stay in <sdl build>/music_loop/ (some 100 MB; they
# are removed when the test passes). Prints "N passed, M failed".
set -uo pipefail

if [ $# -ne 1 ] || [ ! -x "$1/kerimo2" ]; then
    echo "usage: $0 <sdl build folder> (with kerimo2 built)" >&2
    exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(cd "$1" && pwd)"
out="$build/music_loop"
rm -rf "$out"
mkdir -p "$out"
# shellcheck source=tests/e2e/report.sh
source "$root/tests/e2e/report.sh"

# install NAME MIDI: a folder with kerimo2 and its assets, MIDI as the opening's music.
install() {
    mkdir -p "$out/$1/assets" "$out/$1/data"
    cp "$build/kerimo2" "$out/$1/"
    cp "$build"/assets/*.bmp "$build/assets/Clap.wav" "$build/assets/music1.mid" "$out/$1/assets/"
    cp "$2" "$out/$1/assets/music2.mid"
}
# record NAME SECONDS: kerimo2 of folder NAME on its opening screen until the recording holds
# SECONDS of sound from its first sound on; without the demo, which would change the music after
# 30 s.
record() {
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=0 \
        SDL_DISKAUDIOFILE="$out/$1.f32" "$out/$1/kerimo2" --data-dir "$out/$1/data" --name Listener \
        --no-demo >"$out/$1.log" 2>&1 &
    local pid=$!
    /usr/bin/python3 -B "$here/recording_check.py" wait-sound "$out/$1.f32" "$2"
    kill -TERM "$pid"
    wait "$pid"
}

# The opening's piece: at 88 beats a minute its times are not whole microseconds, so rounding is
# put to the test too. Both pieces pass; one keeps the test command short, and MUSIC_PIECE=music1
# tests the other.
piece="${MUSIC_PIECE:-music2}"
{
    say "$piece"
    seconds="$(/usr/bin/python3 -B "$root/assets/sound/score_compiler.py" --times 2 \
        "$root/assets/sound/$piece.score" "$out/$piece-twice.mid" | sed -n 's/.* \([0-9.]*\) s$/\1/p')"
    whole="${seconds%.*}"
    install "$piece-looped" "$build/assets/$piece.mid"
    install "$piece-twice" "$out/$piece-twice.mid"
    # The recording starts with the silence of the game's start-up: generous room for it.
    record "$piece-looped" $((whole + 3))
    record "$piece-twice" $((whole + 3))
    check "$piece looped equals $piece compiled twice, across the join" \
        /usr/bin/python3 -B "$here/recording_check.py" same-sound \
        "$out/$piece-looped.f32" "$out/$piece-twice.f32" "$seconds"
}

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && rm -rf "$out"
[ "$failed" -eq 0 ]
