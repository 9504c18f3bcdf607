#!/usr/bin/env bash
# Set-up, build and run for a fresh Debian machine.
#   ./brixelon.sh play [args...]   build the program (release) and run it
#   ./brixelon.sh test             build with ASan+UBSan, run every test, build the benchmarks
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
cd "$top"

packages=(build-essential cmake ninja-build pkg-config
          libsdl1.2-dev libopenal-dev libfreetype-dev libjpeg62-turbo-dev
          libogg-dev libvorbis-dev zlib1g-dev libagg-dev
          libgtest-dev libbenchmark-dev xvfb zip unzip libxml2-utils xdg-utils)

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

case "${1:-}" in
play)
    shift
    install_missing
    configure build/release -DCMAKE_BUILD_TYPE=Release -DBRIX_TESTS=OFF
    cmake --build build/release -j "$jobs" --target Brixelon
    exec build/release/Brixelon "$@"
    ;;
test)
    install_missing
    configure build/asan -DCMAKE_BUILD_TYPE=Debug -DBRIX_SANITIZE=ON -DBRIX_TESTS=ON
    cmake --build build/asan -j "$jobs"
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    ctest --test-dir build/asan -j "$jobs" --output-on-failure --timeout 600
    # The benchmarks are only built here; run them by hand from build/bench.
    configure build/bench -DCMAKE_BUILD_TYPE=Release -DBRIX_TESTS=OFF -DBRIX_BENCH=ON
    cmake --build build/bench -j "$jobs"
    ;;
*)
    echo "usage: $0 play [args...] | test" >&2
    exit 2
    ;;
esac
