#!/usr/bin/env bash
# Builds a fuzz target in the sanitized build (tools/sanitized-build: clang,
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, the folder the
# tests under sanitizers use too) and runs it for a given time.
#   fuzz/run.sh TARGET SECONDS [libFuzzer options...]
# TARGET is FormatFuzzer, RecordFuzzer, RunFuzzer or TableFuzzer. The working corpus lives
# under $BUILD/fuzz-corpus/TARGET and starts from fuzz/seeds/TARGET and the
# examples; inputs that fail are written to $BUILD/fuzz-artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ]; then
  echo "usage: fuzz/run.sh FormatFuzzer|RecordFuzzer|RunFuzzer|TableFuzzer SECONDS [libFuzzer options...]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
case "$target" in
  FormatFuzzer | RecordFuzzer | RunFuzzer | TableFuzzer) ;;
  *) echo "fuzz/run.sh: unknown target '$target'" >&2; exit 2 ;;
esac

BUILD=${BUILD:-build}
dir=${SANITIZE_BUILD:-$BUILD/sanitize}
SANITIZE_BUILD=$dir tools/sanitized-build "$target" >/dev/null

corpus="$BUILD/fuzz-corpus/$target"
artifacts="$BUILD/fuzz-artifacts"
mkdir -p "$corpus" "$artifacts"
# Seeds the corpus does not hold yet; an input the corpus already has is kept.
for seed in fuzz/seeds/"$target"/*; do
  [ -e "$corpus/$(basename "$seed")" ] || cp "$seed" "$corpus"/
done
separator=$'\n%%DATA%%\n'
for example in examples/*/; do
  name=$(basename "$example")
  if [ "$target" = TableFuzzer ]; then
    # the options byte 8 (missing ratings imputed), then the table under the fuzzer's column names
    if [ -f "$example/data.csv" ]; then
      { printf '\010'; sed '1s/^team,rater,target,/group,actor,partner,/' "$example/data.csv"; } >"$corpus/example-$name"
    fi
    continue
  fi
  [ -f "$example/setup.txt" ] || continue
  case "$target" in
    RunFuzzer)
      { cat "$example/setup.txt"; printf '%s' "$separator"; cat "$example/data.txt"; } >"$corpus/example-$name" ;;
    FormatFuzzer)
      grep -E '^ *\(' "$example/setup.txt" | head -n 4 | cat -n | while read -r n line; do
        printf '%s' "$line" >"$corpus/example-$name-$n"
      done ;;
  esac
done

# -timeout: one input taking longer than this is a hang; -rss_limit_mb: unbounded allocation.
exec "$dir/fuzz/$target" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=16384 -print_final_stats=1 -artifact_prefix="$artifacts/$target-" "$@"
