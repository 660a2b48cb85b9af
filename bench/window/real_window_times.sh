#!/usr/bin/env bash
# What a user feels in the real window, on a private virtual X server:
#   real_window_times.sh idle FILE [SECONDS]   CPU share of the program left alone with FILE
#                                              open and focused (caret blinking, clock ticking)
#   real_window_times.sh exit wm|nowm FILE...  milliseconds from the Yes to "确定退出程序吗？"
#                                              (asked by the close box) to the process's end,
#                                              with openbox or with no window manager
# Needs Xvfb, xdotool, openbox and a C compiler with libX11; uses build/tingyeben.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=${TINGYEBEN:-$here/../../build/tingyeben}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=:$((200 + RANDOM % 300))
Xvfb "$DISPLAY" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
sleep 1

start_program() { # files...; sets pid and window
    HOME=$work XDG_RUNTIME_DIR=$work "$exe" "$@" >/dev/null 2>&1 &
    pid=$!
    window=$(xdotool search --sync --all --pid "$pid" --onlyvisible --name '^汀页本$' | head -1)
    sleep 2
}
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

case ${1:-} in
idle)
    openbox >/dev/null 2>&1 &
    sleep 1
    start_program "$2"
    xdotool windowactivate --sync "$window"
    sleep 2
    seconds=${3:-10}
    before=$(ticks "$pid")
    sleep "$seconds"
    after=$(ticks "$pid")
    hz=$(getconf CLK_TCK)
    awk -v t=$((after - before)) -v s="$seconds" -v hz="$hz" \
        'BEGIN { printf "idle with %s: %.2f %% of a core\n", ARGV[1], 100 * t / hz / s }' "$2"
    ;;
exit)
    mode=$2
    shift 2
    [ "$mode" = wm ] && { openbox >/dev/null 2>&1 & sleep 1; }
    cc -O2 -o "$work/close_request" "$here/close_request.c" -lX11
    start_program "$@"
    if [ "$mode" = wm ]; then
        xdotool windowactivate --sync "$window" key alt+F4
    else
        "$work/close_request" "$window"
    fi
    question=$(xdotool search --sync --all --pid "$pid" --onlyvisible --name '汀页本！' | head -1)
    sleep 0.5
    [ "$mode" = wm ] && xdotool windowactivate --sync "$question"
    t0=$(date +%s%N)
    xdotool key --window "$question" Return 2>/dev/null || true
    while kill -0 "$pid" 2>/dev/null; do sleep 0.002; done
    echo "exit ($mode) with $*: $((($(date +%s%N) - t0) / 1000000)) ms after the answer"
    ;;
*)
    sed -n '2,8p' "$0"
    exit 2
    ;;
esac
