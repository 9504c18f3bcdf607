#!/usr/bin/env bash
# Set-up, build and run for a fresh Debian machine.
#   ./brixelon.sh play [args...]   build the program (release) and run it
#   ./brixelon.sh install [prefix] build the program (release) and install it with its data,
#                                  menu entry and icons into the prefix (default ~/.local)
#   ./brixelon.sh test             check that no folder includes from one above it, build with
#                                  ASan+UBSan, run every test, build the benchmarks, run each
#                                  fuzzing harness for a few seconds
#   ./brixelon.sh fuzz [seconds]   run each fuzzing harness for longer (default 600 s each)
#   ./brixelon.sh soak             build the benchmarks (release) and leave the main menu to
#                                  itself for an hour of frames (SDL's dummy driver): frames per
#                                  second, the 99th-percentile frame time, and memory that stays put
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
cd "$top"

packages=(build-essential cmake ninja-build pkg-config
          libsdl1.2-dev libopenal-dev libfreetype-dev libjpeg62-turbo-dev
          libogg-dev libvorbis-dev zlib1g-dev libagg-dev
          libgtest-dev libbenchmark-dev libpixman-1-dev libbox2d-dev xvfb zip unzip libxml2-utils xdg-utils desktop-file-utils xdotool
          clang libclang-rt-14-dev python3 locales strace)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

jobs=$(nproc 2>/dev/null || echo 2)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

configure() { # dir, extra cmake args...
    local dir=$1; shift
    cmake -S "$top" -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
}

# run_fuzzers seconds [seed runs] - the clang build of the engine with the
# libFuzzer harnesses of fuzz/, each run for the given time on its seeds in
# fuzz/corpus/<harness>/. Inputs found on the way go to build/fuzz/corpus
# (the seeds stay as they are); a failing input is kept in build/fuzz/artifacts.
# With a seed and a count of runs the mutations are the same from machine to
# machine, so the test command's short run passes or fails alike on every run
# of the same tree (the time is then only a cap for a very slow machine); the
# long runs take a new seed each time to reach further.
run_fuzzers() {
    local seconds=$1
    local seed=()
    [ -n "${2:-}" ] && seed=(-seed="$2")
    [ -n "${3:-}" ] && seed+=(-runs="$3")
    CC=clang CXX=clang++ configure build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIX_FUZZ=ON -DBRIX_TESTS=OFF
    cmake --build build/fuzz -j "$jobs"
    mkdir -p build/fuzz/artifacts
    # The harnesses run side by side, as many at a time as there are cores;
    # each writes its own log and its verdict is read back in name order.
    local running=0
    for seeds in fuzz/corpus/*/; do
        local name
        name=$(basename "$seeds")
        mkdir -p "build/fuzz/corpus/$name"
        # A text format's names and keywords, where the harness has them.
        local dict=()
        [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
        # Refusals print their message: standard output and error are closed,
        # libFuzzer and the sanitizers report on a copy of standard error.
        rm -f "build/fuzz/$name.ok"
        ( build/fuzz/fuzz/fuzz_"$name" "build/fuzz/corpus/$name" "$seeds" \
              -max_total_time="$seconds" -close_fd_mask=3 -print_final_stats=1 \
              -rss_limit_mb=4096 -timeout=60 -artifact_prefix="build/fuzz/artifacts/$name-" "${dict[@]}" "${seed[@]}" \
              >"build/fuzz/$name.log" 2>&1 && touch "build/fuzz/$name.ok" ) &
        running=$((running + 1))
        if [ "$running" -ge "$jobs" ]; then
            wait -n || true
            running=$((running - 1))
        fi
    done
    wait || true
    local failed=0
    for seeds in fuzz/corpus/*/; do
        local name
        name=$(basename "$seeds")
        if [ -f "build/fuzz/$name.ok" ]; then
            echo "fuzz_$name: $(grep -E '^stat::(number_of_executed_units|average_exec_per_sec)' \
                "build/fuzz/$name.log" | sed 's/.*: *//' | paste -sd' ' | sed 's/ / runs, /') per second"
        else
            echo "fuzz_$name FAILED, see build/fuzz/$name.log" >&2
            tail -n 40 "build/fuzz/$name.log" >&2
            failed=1
        fi
    done
    return $failed
}

case "${1:-}" in
play)
    shift
    install_missing
    configure build/release -DCMAKE_BUILD_TYPE=Release -DBRIX_TESTS=OFF
    cmake --build build/release -j "$jobs" --target Brixelon
    exec build/release/Brixelon "$@"
    ;;
install)
    install_missing
    prefix=${2:-$HOME/.local}
    configure build/release -DCMAKE_BUILD_TYPE=Release -DBRIX_TESTS=OFF
    cmake --build build/release -j "$jobs" --target Brixelon
    cmake --install build/release --prefix "$prefix"
    # The desktop finds the new menu entry at once.
    if command -v update-desktop-database >/dev/null; then
        update-desktop-database -q "$prefix/share/applications" || true
    fi
    echo "Installed: start $prefix/bin/brixelon, or Brixelon from the desktop's Games menu"
    ;;
test)
    install_missing
    # Layers point one way: any include reaching up the order fails here, by file and line.
    python3 tools/check_layers.py "$top"
    configure build/asan -DCMAKE_BUILD_TYPE=Debug -DBRIX_SANITIZE=ON -DBRIX_TESTS=ON
    cmake --build build/asan -j "$jobs"
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    tested=0
    ctest --test-dir build/asan -j "$jobs" --output-on-failure --timeout 600 || tested=$?
    # The one run a test gets again is under a new X server, when its own server
    # refused the connection: each is printed with its cause, passed or not.
    grep -h "^\[ XVFB RERUN \]" build/asan/Testing/Temporary/LastTest.log || true
    [ "$tested" -eq 0 ] || exit "$tested"
    # The streams' refill threads under ThreadSanitizer; only the audio library's
    # own internals are suppressed (tests/sound/tsan.supp).
    configure build/tsan -DCMAKE_BUILD_TYPE=Debug -DBRIX_TSAN=ON -DBRIX_TESTS=ON
    cmake --build build/tsan -j "$jobs" --target sound_tests
    TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:suppressions=$top/tests/sound/tsan.supp} build/tsan/tests/sound_tests \
        --gtest_filter='StreamSound*:JukeBox*:MusicMixer*'
    # The benchmarks are only built here; run them by hand from build/bench.
    configure build/bench -DCMAKE_BUILD_TYPE=Release -DBRIX_TESTS=OFF -DBRIX_BENCH=ON
    cmake --build build/bench -j "$jobs"
    run_fuzzers 120 1 40000
    ;;
soak)
    install_missing
    configure build/bench -DCMAKE_BUILD_TYPE=Release -DBRIX_TESTS=OFF -DBRIX_BENCH=ON
    cmake --build build/bench -j "$jobs" --target bench_shell_attract
    SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null build/bench/bench/shell/bench_shell_attract
    ;;
fuzz)
    install_missing
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
    run_fuzzers "${2:-600}"
    ;;
*)
    echo "usage: $0 play [args...] | install [prefix] | test | fuzz [seconds] | soak" >&2
    exit 2
    ;;
esac
