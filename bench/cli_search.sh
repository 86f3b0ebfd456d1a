#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ombrel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Times ombrel-cli's list, search and tags as whole processes over one generated data folder,
# each against its yardstick in the same run: reading every note file (`cat`) for list and tags,
# `rg -il` for search; and the peak memory of search against the store's bytes. Prints medians
# and ratios.
# Usage: bench/cli_search.sh BUILD_DIR [NOTES] [RUNS] [QUERY] [FORM]
#   FORM: "other" (the default: front matter as other Markdown tools write it) or "ours".
set -euo pipefail
build=${1:?build folder with bench/ombrel-bench-core and src/cli/ombrel-cli}
notes=${2:-10000}
runs=${3:-11}
query=${4:-kod}
form=${5:-other}
cli="$build/src/cli/ombrel-cli"

store=$(mktemp -d)
trap 'rm -rf "$store"' EXIT
store_bytes=$("$build/bench/ombrel-bench-core" --write-store "$store" "$notes" "$form")

# The median wall time of a command in milliseconds, over $runs runs after one warm-up run.
median_ms() {
    "$@" >/dev/null
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        "$@" >/dev/null
        echo $(( ($(date +%s%N) - start) / 1000 ))
    done | sort -n | awk '{ t[NR] = $1 } END { printf "%.1f", t[int((NR + 1) / 2)] / 1000 }'
}

read_all() { find "$store/notes" -name '*.md' -exec cat {} + >/dev/null; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

cat_ms=$(median_ms read_all)
rg_ms=$(median_ms rg -il "$query" "$store/notes")
list_ms=$(median_ms "$cli" --data-dir "$store" list)
tags_ms=$(median_ms "$cli" --data-dir "$store" tags)
search_ms=$(median_ms "$cli" --data-dir "$store" search "$query")
peak_kb=$(/usr/bin/time -f %M "$cli" --data-dir "$store" search "$query" 2>&1 >/dev/null | tail -1)

echo "notes=$notes form=$form query=$query runs=$runs store=$((store_bytes / 1000000)) MB load=$(cut -d' ' -f1-3 /proc/loadavg)"
echo "reading every file (cat): $cat_ms ms"
echo "rg -il: $rg_ms ms"
echo "ombrel-cli list: $list_ms ms ($(ratio "$list_ms" "$cat_ms")x cat)"
echo "ombrel-cli tags: $tags_ms ms ($(ratio "$tags_ms" "$cat_ms")x cat)"
echo "ombrel-cli search: $search_ms ms ($(ratio "$search_ms" "$rg_ms")x rg)"
echo "ombrel-cli search peak memory: $((peak_kb / 1000)) MB (goal: half the store plus 30 MB, $((store_bytes / 2000000 + 30)) MB)"
