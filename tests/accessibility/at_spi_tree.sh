#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ombrel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the application over a small data folder on its own virtual display, session bus and
# accessibility bus, and lets at_spi_tree.py read and drive it as a screen reader would.
# Usage: at_spi_tree.sh OMBREL OMBREL-CLI PYTHON SCRIPT
set -euo pipefail
ombrel=$1 cli=$2 python=$3 script=$4

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch/home XDG_DATA_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/config
export XDG_CACHE_HOME=$scratch/cache XDG_RUNTIME_DIR=$scratch/runtime
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

data=$XDG_DATA_HOME/Ombrel
"$cli" --data-dir "$data" new --title "Inköpslista" --tag mat --body "Mjölk och bröd" >/dev/null
"$cli" --data-dir "$data" new --title "Veckoplan" --tag arbete --tag plan --body "Möten" >/dev/null
favourite=$("$cli" --data-dir "$data" new --title "Idéer" --body "Skriv mer")
"$cli" --data-dir "$data" favorite "$favourite"

# Qt offers its accessibility tree on the bus only when asked to or when a screen reader runs.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
# No backend answers here: the sync pill shows the signed-out state.
export OMBREL_BACKEND_URL=http://127.0.0.1:9

# One run of the application for each screen, each reached from a fresh dashboard.
for screen in dashboard editor settings login; do
  # shellcheck disable=SC2016
  dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    "$1" & app=$!
    status=0
    "$2" "$3" "$4" || status=$?
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    exit "$status"' run "$ombrel" "$python" "$script" "$screen"
done
