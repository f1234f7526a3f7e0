#!/usr/bin/env bash
# Install-to-first-login on this machine: unpack the built raz package into a
# scratch root (what dpkg does with the files, without the dependency
# resolution that apt adds on a fresh system), make a fresh data root with the
# installed raz-cli, then start the installed raz until its first dialog shows:
# on a fresh data root that is the welcome dialog (company and station set-up),
# which leads to the login.
#   bench/install_to_login.sh [build/packages]     (after scripts/package)
set -euo pipefail
pkgs=${1:-build/packages}
deb=$(ls "$pkgs"/raz_*.deb | head -n1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config XDG_CACHE_HOME=$work/home/cache
export QT_QPA_PLATFORM=offscreen
unset RAZ_DATA_ROOT
ms() { date +%s%3N; }
t0=$(ms)
dpkg -x "$deb" "$work/root"
t1=$(ms)
"$work/root/usr/bin/raz-cli" init --data-root "$work/data" >/dev/null
t2=$(ms)
out=$(timeout 60 "$work/root/usr/bin/raz" --data-root "$work/data" --startup-probe 2>/dev/null || true)
probe=$(sed -n 's/^\(welcome\|login\)-dialog-shown \(.*\)/\1 \2/p' <<<"$out" | head -n1)
t3=$(ms)
echo "package $(basename "$deb"): $(stat -c %s "$deb") bytes"
echo "unpack ${deb##*/}: $((t1 - t0)) ms; raz-cli init: $((t2 - t1)) ms; raz to its first dialog: $((t3 - t2)) ms (probe: ${probe:-none} ms after launch); total $((t3 - t0)) ms"
