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
# SECONDS of sound from its first sound on.
record() {
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=0 \
        SDL_DISKAUDIOFILE="$out/$1.f32" "$out/$1/kerimo2" --data-dir "$out/$1/data" --name Listener \
        >"$out/$1.log" 2>&1 &
    local pid=$!
    /usr/bin/python3 -c '
import os, sys, time
path, wanted = sys.argv[1], int(float(sys.argv[2]) * 44100 * 8)
first, scanned, deadline = None, 0, time.time() + 60
while time.time() < deadline:
    size = os.path.getsize(path) if os.path.exists(path) else 0
    size -= size % 4
    if first is None and size > scanned:
        with open(path, "rb") as f:
            f.seek(scanned)
            chunk = f.read(size - scanned)
        rest = chunk.lstrip(bytes(1))
        if rest:
            first = scanned + (len(chunk) - len(rest)) // 4 * 4
        scanned = size
    if first is not None and size >= first + wanted:
        break
    time.sleep(0.02)
' "$out/$1.f32" "$2"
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
    check "$piece looped equals $piece compiled twice, across the join" /usr/bin/python3 -c '
import array, sys
def sound(path):
    samples = array.array("f", open(path, "rb").read())
    first = next((i for i, s in enumerate(samples) if s != 0.0), None)
    if first is None:
        sys.exit(path + ": no sound at all")
    return samples[first - first % 2:]
looped, twice = sound(sys.argv[1]), sound(sys.argv[2])
frames = min(len(looped), len(twice)) // 2
wanted = int(float(sys.argv[3]) * 44100)
if frames < wanted:
    sys.exit("only %.1f s of both recordings, wanted %.1f s" % (frames / 44100, wanted / 44100))
# Both passes and the join; what follows is the end of the recording, where the program stops.
if looped[:2 * wanted] != twice[:2 * wanted]:
    i = next(i for i in range(2 * wanted) if looped[i] != twice[i])
    sys.exit("they differ from %.4f s on" % (i / 2 / 44100))
print("identical over %.1f s: both passes and the join at %.1f s" % (wanted / 44100,
                                                                      wanted / 2 / 44100))
' "$out/$piece-looped.f32" "$out/$piece-twice.f32" "$seconds"
}

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && rm -rf "$out"
[ "$failed" -eq 0 ]
