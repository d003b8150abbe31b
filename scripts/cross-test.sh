#!/usr/bin/env bash
# Builds the game and its tests for ARM and runs them under qemu's user-mode emulator:
#   cross-test.sh arm64|armhf
# The host gets Debian's cross compilers, qemu-user and mmdebstrap (setup.sh cross); the target's
# libraries come in a sysroot of that architecture's Debian packages, extracted under the build folder
# (build/cross/ARCH/sysroot), so that none of the host's own packages is touched. Runs the engine, game
# and JVM tests, the fuzz replays and every scenario case, then the headless demo under emulation,
# whose trace must equal the x86-64 program's line for line. Last line: "N passed, N failed".
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
arch="${1:-}"
case "$arch" in
  arm64) triplet=aarch64-linux-gnu ;;
  armhf) triplet=arm-linux-gnueabihf ;;
  *) echo "usage: cross-test.sh arm64|armhf" >&2; exit 2 ;;
esac
jobs="${PUPPY_JOBS:-$(nproc)}"
dir="$root/build/cross/$arch"
sysroot="$dir/sysroot"
started=$SECONDS

"$root/scripts/setup.sh" cross

# What the game and its tests build against, as in setup.sh, for the target; and a JDK for the JVM
# tests (its libjvm, and jni.h for the Android glue).
target_packages=(
  libc6-dev libstdc++-12-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev libsdl2-ttf-dev libpugixml-dev nlohmann-json3-dev
  libcurl4-openssl-dev libpng-dev libdeflate-dev libjpeg-dev zlib1g-dev libxml2-dev
  libgtest-dev libgmock-dev openjdk-17-jdk-headless
)

make_sysroot() {
  # The host's release, whose cross compilers match its libraries.
  local suite wanted
  suite="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  wanted="$(printf '%s\n' "$suite" "${target_packages[@]}")"
  if [ -f "$sysroot.packages" ] && [ "$(cat "$sysroot.packages")" = "$wanted" ]; then
    return
  fi
  echo "== sysroot: $arch packages of $suite into $sysroot" >&2
  rm -rf "$sysroot" "$sysroot.new" "$sysroot.packages"
  mkdir -p "$dir"
  # Extracted only: nothing of the target's runs at build time, and ctest runs it through qemu.
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo mmdebstrap --variant=extract --arch="$arch" --include="$(IFS=,; echo "${target_packages[*]}")" \
    --quiet "$suite" "$sysroot.new" >&2
  if [ -n "$sudo" ]; then sudo chown -R "$(id -u):$(id -g)" "$sysroot.new"; fi
  # An absolute link of the target's would lead to the host's file of that name: made relative.
  local link
  while IFS= read -r link; do
    ln -sfn "$(realpath -m -s --relative-to="$(dirname "$link")" "$sysroot.new$(readlink "$link")")" "$link"
  done < <(find "$sysroot.new" -type l -lname '/*')
  mv "$sysroot.new" "$sysroot"
  echo "$wanted" > "$sysroot.packages"
}
make_sysroot

# The target's JDK gives jni.h and libjvm; javac is the host's (class files are the same everywhere).
jdk="$sysroot/usr/lib/jvm/java-17-openjdk-$arch"
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$arch.cmake" \
    -DCMAKE_SYSROOT="$sysroot" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPUPPY_BENCH=OFF \
    -DJAVA_INCLUDE_PATH="$jdk/include" -DJAVA_INCLUDE_PATH2="$jdk/include/linux" \
    -DJAVA_JVM_LIBRARY="$jdk/lib/server/libjvm.so" >&2
fi
echo "== build: $arch ($triplet)" >&2
cmake --build "$dir" -j "$jobs" >&2

# Left out: the window test (a real window under Xvfb paced by the wall clock, which emulation cannot
# keep), the asset tools' and scenario checker's own tests (host Python, no target code), the
# campaign's slices and the install test (they start the build's or the installed programs themselves,
# which the host cannot run; memcheck needs valgrind), and the missing opener: qemu-user turns
# posix_spawn's vfork into a fork, so a program that cannot be started shows only as a child ending
# with status 127, never as the error the test waits for.
excluded='^(window\.|tools\.|scenario-checks\.|campaign\.|install\.|DesktopPlatformTest\.AMissingOpener)'
echo "== tests: $arch under qemu" >&2
log="$dir/ctest.log"
set +e
(cd "$dir" && ctest -j "$jobs" --output-on-failure -E "$excluded") | tee "$log" >&2
set -e
summary="$(grep -E '^[0-9]+% tests passed' "$log" | tail -n 1)"
failed="$(echo "$summary" | sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/')"
total="$(echo "$summary" | sed -E 's/.* out of ([0-9]+).*/\1/')"
if [ -z "$summary" ]; then failed=1; total=1; fi
passed=$((total - failed))

# The demo plays every level headless on the virtual clock (scenario.demo above checks each reaches its
# end): the same trace, line for line, as the x86-64 program's.
echo "== demo trace: $arch against x86-64" >&2
host="$("$root/scripts/build.sh" play | tail -n 1)/platform/desktop/puppy-salon"
compare="$dir/demo-compare"
demo_trace() {  # PROGRAM NAME: the demo's trace in $compare/NAME.jsonl
  rm -rf "$compare/data"
  mkdir -p "$compare/data"
  # Feeds off: no run reaches past this machine, and no answer's timing gets into the trace.
  (cd "$compare" && "$1" --headless --demo --data-dir "$compare/data" --trace "$compare/$2.jsonl" \
    --set bannerFeedUrl=off: --set moreAppsFeedUrl=off: > /dev/null)
}
if demo_trace "$host" x86-64 && demo_trace "$dir/emulated/puppy-salon" "$arch" &&
  diff -u "$compare/x86-64.jsonl" "$compare/$arch.jsonl" > "$compare/diff.txt"; then
  echo "demo trace: $(wc -l < "$compare/$arch.jsonl") lines, the same as x86-64" >&2
  passed=$((passed + 1))
else
  echo "demo trace: a demo failed or the traces differ ($compare/diff.txt):" >&2
  head -n 20 "$compare/diff.txt" >&2 || true
  failed=$((failed + 1))
fi

echo "$arch: $((SECONDS - started)) s" >&2
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
