#!/usr/bin/env bash
# Times `ombrel-cli search` against `grep -ril` over the same generated data folder, whole
# processes, and prints the medians and their ratio.
# Usage: bench/cli_search.sh BUILD_DIR [NOTES] [RUNS] [QUERY]
set -euo pipefail
build=${1:?build folder with bench/ombrel-bench-core and src/cli/ombrel-cli}
notes=${2:-10000}
runs=${3:-11}
query=${4:-kod}

store=$(mktemp -d)
trap 'rm -rf "$store"' EXIT
"$build/bench/ombrel-bench-core" --write-store "$store" "$notes" >/dev/null

# The median wall time of a command in milliseconds, over $runs runs after one warm-up run.
median_ms() {
    "$@" >/dev/null
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        "$@" >/dev/null
        echo $(( ($(date +%s%N) - start) / 1000 ))
    done | sort -n | awk '{ t[NR] = $1 } END { printf "%.1f", t[int((NR + 1) / 2)] / 1000 }'
}

grep_ms=$(median_ms grep -ril "$query" "$store/notes")
cli_ms=$(median_ms "$build/src/cli/ombrel-cli" --data-dir "$store" search "$query")
echo "notes=$notes query=$query runs=$runs"
echo "grep -ril: $grep_ms ms"
echo "ombrel-cli search: $cli_ms ms"
awk -v a="$cli_ms" -v b="$grep_ms" 'BEGIN { printf "ratio: %.2f\n", a / b }'
