#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) in build-fuzz/, then runs every target at
# once for SECONDS seconds (default 20) on its seed corpus, and prints each
# one's executions. Any crash, leak, sanitizer report or timeout fails the
# run; the input that caused it is kept in build-fuzz/crashes/.
#
#   fuzz/run.sh [SECONDS] [TARGET...]
#
# Inputs a run finds interesting accumulate in build-fuzz/corpus/<target>/
# (never in the seeds under fuzz/corpus/, which stay small and reviewed).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-20}"
shift || true
build="$root/build-fuzz"
jobs="${BELQ_FUZZ_BUILD_JOBS:-$(nproc)}"

if ! command -v clang++ > /dev/null; then
  echo "fuzz: clang++ is missing (scripts/deps.sh installs it)" >&2
  exit 1
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBELQ_FUZZ=ON > /dev/null
cmake --build "$build" --target fuzzers -j "$jobs"

if (($# > 0)); then
  targets=("$@")
else
  mapfile -t targets < <(cd "$build/fuzz" && ls fuzz_* | sed 's/^fuzz_//' | sort)
fi

mkdir -p "$build/crashes" "$build/logs"
pids=()
for t in "${targets[@]}"; do
  seeds="$root/fuzz/corpus/$t"
  work="$build/corpus/$t"
  mkdir -p "$work" "$seeds"
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$t-" "$work" "$seeds" > "$build/logs/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
printf '%-14s %14s %10s  %s\n' target executions "per sec" result
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then result=ok; else result=FAILED; failed=1; fi
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$t.log" | tail -1)"
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$build/logs/$t.log" | tail -1)"
  printf '%-14s %14s %10s  %s\n' "$t" "${runs:-?}" "${rate:-?}" "$result"
  if [[ $result != ok ]]; then
    echo "---- $t (log: $build/logs/$t.log)" >&2
    grep -E -A 30 'ERROR|==[0-9]+==|runtime error|fuzz: ' "$build/logs/$t.log" | head -60 >&2 || tail -40 "$build/logs/$t.log" >&2
  fi
done
exit "$failed"
