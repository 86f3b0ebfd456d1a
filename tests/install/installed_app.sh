#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ombrel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch prefix and checks what a desktop user gets from it.
# Usage: installed_app.sh BUILD-DIR VERSION
set -euo pipefail
build=$1 version=$2
id=io.github.ombrel.Ombrel

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "installed_app: $*" >&2; exit 1; }

for file in bin/ombrel bin/ombrel-cli share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/48x48/apps/$id.png \
  share/icons/hicolor/256x256/apps/$id.png share/man/man1/ombrel-cli.1; do
  [[ -e "$prefix/$file" ]] || fail "$file is not installed"
done

# One version everywhere.
[[ "$("$prefix/bin/ombrel" --version)" == "ombrel $version" ]] || fail "ombrel --version"
[[ "$("$prefix/bin/ombrel-cli" --version)" == "ombrel-cli $version" ]] || fail "ombrel-cli --version"
if [[ -x "$prefix/bin/ombrel-devserver" ]]; then
  [[ "$("$prefix/bin/ombrel-devserver" --version)" == "ombrel-devserver $version" ]] || fail "ombrel-devserver --version"
fi

desktop-file-validate "$prefix/share/applications/$id.desktop"
grep -qx "StartupWMClass=Ombrel" "$prefix/share/applications/$id.desktop" || fail "StartupWMClass is not the window's class"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null \
  || fail "metainfo: $(appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml")"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" || fail "metainfo names another version"
man --warnings -l "$prefix/share/man/man1/ombrel-cli.1" >/dev/null 2>"$scratch/man.err" || true
[[ ! -s "$scratch/man.err" ]] || fail "man page: $(cat "$scratch/man.err")"

# Nothing points back into the build tree.
for program in "$prefix"/bin/*; do
  if readelf -d "$program" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
    fail "$(basename "$program") loads libraries from the build tree"
  fi
done

# The installed application starts and reaches the dashboard on its own.
export HOME=$scratch/home XDG_DATA_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/config
export XDG_CACHE_HOME=$scratch/cache XDG_RUNTIME_DIR=$scratch/runtime
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cd "$scratch"
QT_QPA_PLATFORM=offscreen OMBREL_REPORT_STARTUP=1 OMBREL_BACKEND_URL=http://127.0.0.1:9 \
  "$prefix/bin/ombrel" 2>"$scratch/app.err" &
app=$!
for _ in $(seq 1 300); do
  grep -q "^ombrel-startup dashboard" "$scratch/app.err" && break
  kill -0 "$app" 2>/dev/null || fail "the installed application ended early: $(cat "$scratch/app.err")"
  sleep 0.1
done
grep -q "^ombrel-startup dashboard" "$scratch/app.err" || { kill "$app"; fail "no dashboard within 30 s"; }
kill -TERM "$app"
wait "$app" || fail "the installed application did not end cleanly"
