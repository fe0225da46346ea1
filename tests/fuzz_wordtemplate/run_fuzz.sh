#!/bin/sh
# Builds the Word template reader's fuzz target in its own folder (clang, address and
# undefined-behaviour sanitizers, libFuzzer) and runs it on the seed corpus.
#   tests/fuzz_wordtemplate/run_fuzz.sh [seconds] [build folder]
# Inputs that fail are left in the build folder as crash-*, timeout-* or oom-* files; replay
# one with: <build folder>/tests/fuzz_wordtemplate <file>
set -eu
seconds=${1:-1800}
build=${2:-build-fuzz}
src=$(cd "$(dirname "$0")/../.." && pwd)
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTELVOR_FUZZ=ON >/dev/null
cmake --build "$build" --parallel "${JOBS:-2}" --target fuzz_wordtemplate
python3 -c "import runpy,sys; runpy.run_path(sys.argv[1])['generate'](sys.argv[2])" \
  "$src/tests/fixtures/gen_wordtemplate.py" "$build/fixtures"
mkdir -p "$build/fuzz_wordtemplate_corpus"
cd "$build"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec tests/fuzz_wordtemplate -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 fuzz_wordtemplate_corpus fixtures/wordtemplate
