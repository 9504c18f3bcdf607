#!/bin/bash
# The program's share of one core while it shows its main menu, measured as the
# player runs it: a private X server (Xvfb, 1024 x 768 x 24), the program full
# screen with a home of its own and OpenAL's null output, its CPU time (user and
# system, from /proc/<pid>/stat) over wall time for a number of seconds once it
# has loaded. Several runs, with the machine's load beside each.
#   bench/cpu_share.sh <program> [display] [seconds] [runs]
# e.g. bench/cpu_share.sh build/release/Brixelon 77 20 3
set -u
program=$(realpath "$1")
display=${2:-77}
seconds=${3:-20}
runs=${4:-3}
settle=${SETTLE_SECONDS:-15}
ticks=$(getconf CLK_TCK)

Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 2

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

for run in $(seq 1 "$runs"); do
    home=$(mktemp -d)
    DISPLAY=":$display" HOME="$home" XDG_DATA_HOME="$home/.local/share" ALSOFT_DRIVERS=null \
        "$program" >/dev/null 2>&1 &
    pid=$!
    sleep "$settle"
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "run $run: the program ended before the measurement"
        rm -rf "$home"
        continue
    fi
    before=$(cpu_ticks "$pid")
    start=$(date +%s.%N)
    sleep "$seconds"
    after=$(cpu_ticks "$pid")
    end=$(date +%s.%N)
    load=$(cut -d' ' -f1 /proc/loadavg)
    awk -v b="$before" -v a="$after" -v s="$start" -v e="$end" -v t="$ticks" -v r="$run" -v l="$load" \
        'BEGIN { printf "run %d: cpu %.1f %% of one core over %.1f s (load %s)\n", r, (a - b) / t / (e - s) * 100, e - s, l }'
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    rm -rf "$home"
done
