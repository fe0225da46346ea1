#!/bin/sh
# Builds one fuzz target in a folder of its own (clang, address and undefined-behaviour
# sanitizers, libFuzzer) and runs it on its seed corpus.
#   tests/run_fuzz.sh <target> [seconds] [build folder]
# target: bridge, dxf, stabilitydoc, projectfile, cadfile, reportform, wordtemplate, fontalias, xlsxtemplate, suuryouxml,
# tikeixml, mailslot, dde, inifile, binaryfile, filehold, costdata, ancmres or masterrecord (the program
# fuzz_<target>).
# Inputs that fail are left in the build folder as crash-*, timeout-* or oom-* files; replay
# one with: <build folder>/tests/fuzz_<target> <file>
set -eu
target=${1:?"usage: tests/run_fuzz.sh <target> [seconds] [build folder]"}
seconds=${2:-1800}
build=${3:-build-fuzz}
# The seed folder under the generated fixtures and the largest input of each target (raised to
# the largest seed below, so that every seed is fuzzed whole: libFuzzer cuts a longer input at
# the bound, and what a file holds after the cut, such as a project file's trailing blocks, would
# never be reached; the reader's own bound on what it reads stays the guard).
case "$target" in
  bridge) seeds=fuzz_bridge; maxlen=4096 ;;
  dxf) seeds=bridge_cad; maxlen=16384 ;;
  stabilitydoc) seeds=bridge_cad; maxlen=16384 ;;
  projectfile) seeds=projectfile; maxlen=262144 ;;
  cadfile) seeds=fuzz_cadfile; maxlen=8192 ;;
  reportform) seeds=fuzz_reportform; maxlen=16384 ;;
  wordtemplate) seeds=wordtemplate; maxlen=65536 ;;
  fontalias) seeds=fuzz_fontalias; maxlen=4096 ;;
  xlsxtemplate) seeds=fuzz_xlsxtemplate; maxlen=16384 ;;
  suuryouxml) seeds=fuzz_suuryouxml; maxlen=16384 ;;
  tikeixml) seeds=fuzz_tikeixml; maxlen=16384 ;;
  mailslot) seeds=fuzz_mailslot; maxlen=4096 ;;
  dde) seeds=fuzz_dde; maxlen=140000 ;;
  inifile) seeds=platform; maxlen=16384 ;;
  binaryfile) seeds=platform; maxlen=16384 ;;
  filehold) seeds=fuzz_filehold; maxlen=8192 ;;
  costdata) seeds=cost; maxlen=65536 ;;
  ancmres) seeds=ancmres; maxlen=4096 ;;
  masterrecord) seeds=fuzz_masterrecord; maxlen=8192 ;;
  *) echo "unknown fuzz target: $target" >&2; exit 2 ;;
esac
src=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTELVOR_FUZZ=ON >/dev/null
cmake --build "$build" --parallel "${JOBS:-2}" --target "fuzz_$target"
python3 "$src/tests/fixtures/generate_all.py" "$build/fixtures" >/dev/null
mkdir -p "$build/fuzz_${target}_corpus"
largest=$(find "$build/fixtures/$seeds" "$build/fuzz_${target}_corpus" -type f -printf '%s\n' | sort -n | tail -n 1)
if [ "${largest:-0}" -gt "$maxlen" ]; then
  maxlen=$largest
fi
cd "$build"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec "tests/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len="$maxlen" \
  -print_final_stats=1 "fuzz_${target}_corpus" "fixtures/$seeds"
