#!/usr/bin/env bash
# Builds the fuzz targets with clang-14 and libFuzzer and runs each for SECONDS (default 60), all
# at once. Seeds come from tests/fuzz/corpus/<target>/; an input that breaks a target is saved
# there too (as crash-…, leak-…, timeout-…), so the test suite replays it from then on. New
# coverage found on the way stays in build-fuzz/corpus/<target>/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
scripts/install-deps.sh --test
cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --parallel "$(nproc)" >/dev/null
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(balance_sheet save_file url_unescape house_ads attribution_answer protocol)

pids=()
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t" "tests/fuzz/corpus/$t"
  ( build-fuzz/fuzz_$t "build-fuzz/corpus/$t" "tests/fuzz/corpus/$t" -max_total_time="$seconds" \
      -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="tests/fuzz/corpus/$t/" >"build-fuzz/$t.log" 2>&1 \
    && echo "fuzz $t: clean after ${seconds} s ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/$t.log" | grep -o '[0-9]*$') runs)" \
    || { echo "fuzz $t: FOUND A FAULT (see build-fuzz/$t.log; the input is in tests/fuzz/corpus/$t/)"; exit 1; } ) &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
