#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Prints every performance figure of the program from an existing build:
# frame cost, start-up, CPU time when paced (on X and as a native Wayland
# client), memory, and instructions per frame in its own code.
# With --smoke: a few iterations of each, to keep them working; the
# figures then mean nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
bin=$build/benchmarks

if [[ "${1:-}" == --smoke ]]; then
  # Google Benchmark 1.8 and later want the unit; 1.7 refuses it.
  min_time=0.001s
  "$bin/frame_benchmark" --benchmark_min_time=$min_time --benchmark_list_tests \
    >/dev/null 2>&1 || min_time=0.001
  frame_args=(--benchmark_min_time="$min_time" --benchmark_repetitions=1)
  startup_args=(--runs 1 --windows 5)
  wine_startup_args=(--runs 1)
  memory_args=(--frames 20)
  pacing_args=(--runs 1 --seconds 0.2)
  wayland_startup_args=(--runs 1)
  callgrind_frames=2
else
  frame_args=(--benchmark_repetitions=20 --benchmark_enable_random_interleaving=true
              --benchmark_report_aggregates_only=true)
  startup_args=(--runs 101 --windows 100)
  wine_startup_args=(--runs 51)
  memory_args=(--frames 10000)
  pacing_args=(--runs 7 --seconds 4)
  wayland_startup_args=(--runs 101)
  callgrind_frames=200
fi

echo "## Frame cost (OpenGL ES-CM 1.1 where Mesa has it, EGL pbuffer, each frame finished with glFinish)"
"$bin/frame_benchmark" "${frame_args[@]}"

echo
echo "## Start-up under Xvfb"
"$bin/startup_benchmark" "${startup_args[@]}"

echo
echo "## Start-up of the Windows program under Wine (build-windows/)"
"$bin/wine_startup_benchmark" "${wine_startup_args[@]}"

echo
echo "## CPU time of the paced program under Xvfb"
"$bin/pacing_benchmark" "${pacing_args[@]}"

echo
echo "## Start-up as a native Wayland client (weston, kiosk and desktop shells, no Xwayland)"
"$bin/wayland_startup_benchmark" "${wayland_startup_args[@]}"

echo
echo "## CPU time of the paced program as a native Wayland client"
"$bin/wayland_pacing_benchmark" "${pacing_args[@]}"

echo
echo "## Memory under Xvfb"
"$bin/memory_benchmark" "${memory_args[@]}"

echo
echo "## Instructions per frame in app/ and math/ (callgrind, 240x320)"
profile=$(mktemp)
trap 'rm -f "$profile"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$profile" \
  --toggle-collect='app::idle()' --toggle-collect='app::display()' \
  "$bin/frame_loop" "$callgrind_frames" 2>/dev/null
# Self cost of each function, summed over the functions whose source is
# the program's own.
# (Run from / so that the source paths stay absolute.)
(cd / && callgrind_annotate --auto=no --inclusive=no --threshold=100 "$profile") |
  awk -v app="$root/app/" -v math="$root/math/" -v frames="$callgrind_frames" '
    /PROGRAM TOTALS/ { gsub(",", "", $1); total = $1 }
    index($0, app) || index($0, math) {
      gsub(",", "", $1); own += $1
      sub(/^ *[0-9,]+ *\([^)]*\) */, ""); sub(/ \[.*/, ""); print "  " $0
    }
    END {
      printf "| instructions per frame | program code | everything in idle and display |\n"
      printf "| %d frames | %.0f | %.0f |\n", frames, own / frames, total / frames
    }'
