# Shared by tools/run, tools/test and tools/bench: installs what the build
# needs on Debian 12, prepares the Wine prefix and builds the two trees.
# Every step announces itself and a failure names the step that failed.

set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
WIN_BUILD="$ROOT/build/win"
NATIVE_BUILD="$ROOT/build/native"
BENCH_BUILD="$ROOT/build/bench-native"
# The Windows benchmarks are built optimised without assertions, apart from
# the tests' tree, which keeps them; both run in the tests' Wine prefix.
BENCH_WIN_BUILD="$ROOT/build/bench-win"
export CHROMADEX_WIN_BUILD="$WIN_BUILD"

PACKAGES=(
    g++-mingw-w64-i686 mingw-w64-tools libz-mingw-w64-dev googletest
    cmake ninja-build wine wine32:i386 xvfb xauth x11-apps x11-utils imagemagick
    clang libclang-rt-14-dev liblcms2-dev libbenchmark-dev zlib1g-dev nettle-dev
    icc-profiles-free python3 argyll
)

step() {
    local name="$1"
    shift
    echo "== $name"
    if ! "$@"; then
        echo "FAILED: $name" >&2
        exit 1
    fi
}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing_packages() {
    local pkg status
    for pkg in "${PACKAGES[@]}"; do
        status="$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)"
        [ "$status" = "install ok installed" ] || echo "$pkg"
    done
}

install_packages() {
    local missing
    missing="$(missing_packages)"
    [ -z "$missing" ] && return 0
    echo "installing: $(echo $missing)"
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        as_root dpkg --add-architecture i386
    fi
    as_root apt-get update -q
    # shellcheck disable=SC2086
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
}

wine_prefix() {
    if [ -f "$WIN_BUILD/wineprefix/system.reg" ]; then
        return 0
    fi
    mkdir -p "$WIN_BUILD"
    "$ROOT/tools/wine-exec" wineboot -i
    "$ROOT/tools/wine-server-stop"
}

configure_win() {
    cmake -S "$ROOT" -B "$WIN_BUILD" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCHROMADEX_ASSERTIONS=ON
}

configure_bench_win() {
    cmake -S "$ROOT" -B "$BENCH_WIN_BUILD" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCHROMADEX_ASSERTIONS=OFF
}

configure_native() {
    cmake -S "$ROOT" -B "$NATIVE_BUILD" -G Ninja \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=Debug -DCHROMADEX_SANITIZE=ON
}

configure_bench_native() {
    cmake -S "$ROOT" -B "$BENCH_BUILD" -G Ninja \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=Release
}

build_tree() {
    cmake --build "$1" -- "${@:2}"
}

# Starts a private X server for Wine's windows and exports DISPLAY; the
# server's process id is left in XVFB_PID for stop_xvfb.
start_xvfb() {
    local number_file
    number_file="$(mktemp)"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
    XVFB_PID=$!
    local tries=0
    while [ ! -s "$number_file" ]; do
        tries=$((tries + 1))
        if [ $tries -gt 100 ] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
            echo "Xvfb did not start" >&2
            rm -f "$number_file"
            return 1
        fi
        sleep 0.1
    done
    export DISPLAY=":$(cat "$number_file")"
    rm -f "$number_file"
}

stop_xvfb() {
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
}

# One wine server for a whole run, so that each program starts in
# milliseconds, with Wine's background services started away from any
# caller's output pipes (a test runner would otherwise wait for them).
# $1 is the build folder whose tests/wine-warmup.exe starts the desktop process.
start_wine_server() {
    local warmup="${1:-$WIN_BUILD}/tests/wine-warmup.exe"
    # A server already running for the prefix (another run's) serves as well.
    WINEPREFIX="$WIN_BUILD/wineprefix" wineserver -p 2>/dev/null || true
    "$ROOT/tools/wine-exec" wineboot </dev/null >/dev/null 2>&1
    # The desktop process too, when there is a display for it.
    if [ -n "${DISPLAY:-}" ] && [ -x "$warmup" ]; then
        "$ROOT/tools/wine-exec" "$warmup" </dev/null >/dev/null 2>&1 || true
    fi
}

# Windows need a display even when hidden: Windows programs get a private X
# server and one wine server for the run, both stopped when the calling
# script exits. $1 as for start_wine_server.
start_windows_session() {
    trap stop_windows_session EXIT
    step "start X server" start_xvfb
    step "start Wine server" start_wine_server "${1:-$WIN_BUILD}"
}

stop_windows_session() {
    "$ROOT/tools/wine-server-stop"
    stop_xvfb
}
