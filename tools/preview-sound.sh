#!/usr/bin/env bash
# Builds the game's sounds and lays them out for listening in <build>/preview/sound/:
#   music1.wav, music2.wav              each piece rendered once by timidity
#   music1-twice.wav, music2-twice.wav  each piece played twice in a row, to hear the loop's join
#   Clap.wav, Clap-chain.wav            the clap, and a chain of claps each cut off by the next
#                                       (100 ms apart, as bursts follow each other in play)
#   *.png                               a spectrogram of each
# and prints the length and levels of each file.
# Usage: tools/preview-sound.sh [build folder]     (default: build/host)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/host}
for tool in timidity sox; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: run tools/install-deps.sh sound" >&2; exit 1; }
done

[ -f "$build/CMakeCache.txt" ] || cmake --preset host -B "$build"
cmake --build "$build" --target sound

assets=$build/assets
out=$build/preview/sound
mkdir -p "$out"

for piece in music1 music2; do
    timidity -Ow -o "$out/$piece.wav" "$assets/$piece.mid" >/dev/null
    /usr/bin/python3 -B assets/sound/score_compiler.py --times 2 "assets/sound/$piece.score" \
        "$out/$piece-twice.mid" >/dev/null
    timidity -Ow -o "$out/$piece-twice.wav" "$out/$piece-twice.mid" >/dev/null
done

cp "$assets/Clap.wav" "$out/Clap.wav"
sox "$out/Clap.wav" "$out/clap-cut.wav" trim 0 0.1
sox "$out/clap-cut.wav" "$out/clap-cut.wav" "$out/clap-cut.wav" "$out/clap-cut.wav" \
    "$out/Clap.wav" "$out/Clap-chain.wav"
rm "$out/clap-cut.wav"

for wav in "$out"/*.wav; do
    name=$(basename "$wav" .wav)
    case $name in
        Clap*) sox "$wav" -n spectrogram -x 800 -y 300 -z 80 -t "$name" -o "$out/$name.png" ;;
        *) sox "$wav" -n spectrogram -x 1600 -y 400 -z 90 -t "$name" -o "$out/$name.png" ;;
    esac
    stats=$(sox "$wav" -n stats 2>&1)
    peak=$(awk '/^Pk lev dB/ {print $4}' <<<"$stats")
    rms=$(awk '/^RMS lev dB/ {print $4}' <<<"$stats")
    printf '%-18s %7.2f s   peak %6s dBFS   rms %6s dBFS\n' "$name.wav" "$(soxi -D "$wav")" "$peak" "$rms"
done
echo "Preview in $out"
