#!/usr/bin/env bash
# Longshot set-up: installs what is missing, builds, then plays or runs the tests.
#   ./build.sh play [game options]   build and play (full screen; add --windowed for a window)
#   ./build.sh test                  build and run every test suite
# LS_BUILD_DIR picks the build folder (default build); LS_SANITIZE=1 builds with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"

packages=(build-essential cmake ninja-build pkg-config
          libsdl2-dev libsdl2-mixer-dev libfreetype-dev libpng-dev zlib1g-dev
          libpugixml-dev nlohmann-json3-dev fonts-dejavu-core espeak-ng
          libgtest-dev libgmock-dev libbenchmark-dev libcairo2-dev xvfb xauth xdotool)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return
    echo "installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

build() {
    local dir="${LS_BUILD_DIR:-build}" type="${LS_BUILD_TYPE:-RelWithDebInfo}"
    local sanitize=OFF
    [ "${LS_SANITIZE:-0}" = 1 ] && sanitize=ON
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DLS_SANITIZE="$sanitize" >/dev/null
    cmake --build "$dir" --parallel "$(nproc)"
}

cmd="${1:-play}"
[ $# -gt 0 ] && shift
install_missing
build
dir="${LS_BUILD_DIR:-build}"
case "$cmd" in
    play) exec "$dir/longshot" "$@" ;;
    test) cd "$dir" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600 ;;
    *) echo "usage: ./build.sh play|test" >&2; exit 2 ;;
esac
