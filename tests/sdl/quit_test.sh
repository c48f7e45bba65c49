#!/usr/bin/env bash
# kerimo2 quits cleanly every time: started and ended with ESC 50 times in a row in a private X
# server (some runs after a full-screen toggle or a resize), each must end with exit code 0 and
# print no X error. Then 5 runs with tests/sdl/late_wakeup.c preloaded, which makes the X server
# take SDL's last wakeup for the window after the window is gone (the order a busy machine gives
# now and then, once in some ten quits): the program must still end with 0 and no X error.
#
# Usage: tests/sdl/quit_test.sh <sdl build folder> [quits]   (50)
# Logs stay in <sdl build>/quit/. Prints "N passed, M failed" and exits non-zero on any failure.
set -uo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ] || [ ! -d "$1" ]; then
    echo "usage: $0 <sdl build folder> [quits]" >&2
    exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
quits="${2:-50}"
# shellcheck source=tests/sdl/sdl_session.sh
source "$here/sdl_session.sh"
sdl_suite quit "$1"
mkdir -p "$out/data"

# quit NAME: ESC on the opening screen; the exit code and the log's X errors go to $out/NAME.end.
quit() {
    key Escape
    await_end
    echo "exit code $end_status" >"$out/$1.end"
    grep -h 'X Error\|failed request' "$out/$1.log" >>"$out/$1.end"
}

say "$quits quits with ESC"
clean=0
unclean=()
for i in $(seq "$quits"); do
    if ! start "quit-$i" --scale 1 --no-music --data-dir "$out/data" --name Tester; then
        unclean+=("run $i: no window")
        continue
    fi
    case $((i % 5)) in
        1) key F11 && sleep 0.2 && key F11 ;;
        2) xdotool windowsize --sync "$WINDOW" 800 600 ;;
        3) key F11 ;;
    esac
    quit "quit-$i"
    if [ "$(cat "$out/quit-$i.end")" = "exit code 0" ]; then
        clean=$((clean + 1))
    else
        unclean+=("run $i: $(tr '\n' ' ' <"$out/quit-$i.end")")
    fi
done
if [ "$clean" = "$quits" ]; then
    pass "$quits quits with ESC end with exit code 0 and no X error" "$clean of $quits"
else
    fail "$quits quits with ESC end with exit code 0 and no X error" \
        "$clean of $quits; $(printf '%s; ' "${unclean[@]}")"
fi

say "SDL's last wakeup taken by the X server after the window is gone"
gcc -shared -fPIC -O2 -o "$out/late_wakeup.so" "$here/late_wakeup.c" -ldl
for i in 1 2 3 4 5; do
    name="late-$i"
    export LD_PRELOAD="$out/late_wakeup.so"
    if start "$name" --scale 1 --no-music --data-dir "$out/data" --name Tester; then
        unset LD_PRELOAD
        # A key while the loop waits: SDL sends a wakeup for it.
        key Left
        sleep 0.3
        quit "$name"
        check "a late wakeup ($i of 5): exit code 0, no X error" bash -c "
            grep -q 'late wakeup sent' '$out/$name.log' || { echo 'no wakeup was held back'; exit 1; }
            cat '$out/$name.end'; [ \"\$(cat '$out/$name.end')\" = 'exit code 0' ]"
    else
        unset LD_PRELOAD
        fail "a late wakeup ($i of 5): the window appears"
    fi
done

echo "logs: $out"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
