#!/usr/bin/env bash
# The upkeep figures of docs/PERFORMANCE.md, each a timed run of the real raz-cli:
#   1. backup of a 1 GB data root against `sqlite3 .backup` + `zip -6` of the same
#      files in the same run (target: within 1.3x), and its restore (under 30 s);
#   2. check and repair of a 100,000-row company (under 5 s);
#   3. install of a 50,000-row data file from the test host (under 2 s);
#   4. the overnight run over 20 companies (under 2 minutes).
#
#   bench/upkeep_figures.sh [BIN_DIR]        (default: build/bin of the current folder)
#
# Everything lives in a temporary folder under /tmp (about 4.5 GB at the peak:
# the 1 GB root, its archives, the snapshots by hand and the pre-restore
# snapshot), removed at the end; the test host it starts on loopback is stopped
# by its process id. Environment: UPKEEP_SIZE_MB (1024), UPKEEP_REPAIR_ROWS
# (100000), UPKEEP_BIG_ROWS (50000), UPKEEP_COMPANIES (20), UPKEEP_ROWS_EACH
# (5000), UPKEEP_ROUNDS (2: backup and the hand-made archive alternate),
# UPKEEP_KEEP=1 keeps the folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
BIN=$(cd "${1:-build/bin}" && pwd)
SIZE_MB=${UPKEEP_SIZE_MB:-1024}
REPAIR_ROWS=${UPKEEP_REPAIR_ROWS:-100000}
BIG_ROWS=${UPKEEP_BIG_ROWS:-50000}
COMPANIES=${UPKEEP_COMPANIES:-20}
ROWS_EACH=${UPKEEP_ROWS_EACH:-5000}
ROUNDS=${UPKEEP_ROUNDS:-2}
for t in "$BIN/raz-cli" "$BIN/raz-testhost"; do [ -x "$t" ] || { echo "no $t (build first)" >&2; exit 1; }; done
for t in sqlite3 zip python3 /usr/bin/time; do command -v "$t" >/dev/null || { echo "$t is missing" >&2; exit 1; }; done

T=$(mktemp -d /tmp/upkeep-figures.XXXXXX)
# Copies of the programs (and the data beside them): a build meanwhile does not change them under the run.
mkdir -p "$T/bin"
cp -a "$BIN/raz-cli" "$BIN/raz-testhost" "$BIN/data" "$T/bin/"
[ -d "$BIN/plugins" ] && cp -a "$BIN/plugins" "$T/bin/"
BIN=$T/bin
HOST_PID=
cleanup() {
    if [ -n "$HOST_PID" ]; then kill "$HOST_PID" 2>/dev/null || true; wait "$HOST_PID" 2>/dev/null || true; fi
    if [ "${UPKEEP_KEEP:-0}" = 1 ]; then echo "kept $T"; else rm -rf "$T"; fi
}
trap cleanup EXIT

cli() { "$BIN/raz-cli" "$@"; }
load() { cut -d' ' -f1-3 /proc/loadavg; }
note() { printf '%s\n' "$*" | tee -a "$T/figures.txt"; }
# timed NAME CMD...: runs CMD, prints and keeps "wall user sys" in $T/NAME.time.
timed() {
    local name=$1; shift
    local before; before=$(load)
    /usr/bin/time -f '%e %U %S' -o "$T/$name.time" "$@"
    read -r w u s <"$T/$name.time"
    note "$(printf '%-28s wall %7.2f s  CPU %7.2f s (user %.2f + sys %.2f)  load before: %s' \
        "$name" "$w" "$(echo "$u + $s" | bc)" "$u" "$s" "$before")"
}
# stamp: each line of standard input with the time it came (the progress lines are flushed one by one).
stamp() { while IFS= read -r l; do printf '%s %s\n' "$EPOCHREALTIME" "$l"; done; }
# phases FILE END: the time from each stamped line to the next (or to END), the longer ones.
phases() {
    awk -v end="$2" '{ t[NR] = $1; $1 = ""; l[NR] = substr($0, 2) }
        END { for (i = 1; i <= NR; i++) { d = (i < NR ? t[i + 1] : end) - t[i];
              if (d >= 0.2) printf "    %6.2f s  %s\n", d, l[i] } }' "$1" | tee -a "$T/figures.txt"
}
export -f stamp
wall() { cut -d' ' -f1 "$T/$1.time"; }
cpu() { read -r w u s <"$T/$1.time"; echo "$u + $s" | bc; }
ratio() { printf '%.2f' "$(echo "scale=4; $1 / $2" | bc)"; }

note "upkeep figures $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, binaries $BIN"
note "load at start: $(load); ninja running: $(pgrep -c ninja || true)"

# --- 1. The 1 GB root: backup against sqlite3 .backup + zip -6, then restore ---
big=$T/big
cli init --data-root "$big" >/dev/null
cli company add --data-root "$big" --name "Bench Motors" --cmf BENCH1 --dealer D1 >/dev/null
echo "making the ${SIZE_MB} MB root..."
python3 "$here/tools/make_upkeep_root.py" "$big" --size-mb "$SIZE_MB"
sqlite3 "$big/DATA/Company 1/raz.sqlite" 'PRAGMA wal_checkpoint(TRUNCATE);' >/dev/null
regt_rows=$(sqlite3 "$big/DATA/Company 1/raz.sqlite" 'SELECT count(*) FROM Regt')
note "root: $(du -sm "$big/DATA" | cut -f1) MB in DATA, $regt_rows Regt rows"

# The hand-made archive: each database of the backup's manifest snapshotted by
# sqlite3's .backup, each other file as it is, all zipped at level 6.
by_hand() {
    local manifest=$1 out=$2 work=$T/hand
    rm -rf "$work" "$out"; mkdir -p "$work"
    local names=()
    while IFS=$'\t' read -r tag name size kind; do
        [ "$tag" = entry ] || continue
        mkdir -p "$work/$(dirname "$name")"
        if [ "$kind" = db ]; then
            sqlite3 "$big/$name" ".backup '$work/$name'"
        else
            cp "$big/$name" "$work/$name"
        fi
        names+=("$name")
    done <"$manifest"
    (cd "$work" && zip -6 -q "$out" "${names[@]}")
    rm -rf "$work"
}
export -f by_hand
export big T

# A first backup gives the manifest (the list of files) and warms the page cache.
cli backup --data-root "$big" --cmf BENCH1 --out "$T/warm.zip" >/dev/null
unzip -p "$T/warm.zip" manifest.txt >"$T/manifest.txt"
rm -f "$T/warm.zip"
bw=0; bc_=0; hw=0; hc=0
for r in $(seq "$ROUNDS"); do
    rm -f "$T/b.zip"
    timed "backup-$r" bash -c '"$1" backup --data-root "$2" --cmf BENCH1 --out "$3" | stamp >"$4"' \
        _ "$BIN/raz-cli" "$big" "$T/b.zip" "$T/backup-$r.out"
    phases "$T/backup-$r.out" "$EPOCHREALTIME"
    timed "by-hand-$r" bash -c 'by_hand "$1" "$2"' _ "$T/manifest.txt" "$T/hand.zip"
    bw=$(echo "$bw + $(wall backup-$r)" | bc); bc_=$(echo "$bc_ + $(cpu backup-$r)" | bc)
    hw=$(echo "$hw + $(wall by-hand-$r)" | bc); hc=$(echo "$hc + $(cpu by-hand-$r)" | bc)
done
note "archives: raz-cli $(stat -c %s "$T/b.zip") bytes, by hand $(stat -c %s "$T/hand.zip") bytes"
note "backup / by hand over $ROUNDS rounds: wall $(ratio "$bw" "$hw")x, CPU $(ratio "$bc_" "$hc")x (target: within 1.3x)"
rm -f "$T/hand.zip"

code=$("$BIN/raz-testhost" support-code --data "$T/code-host" --user CLERK1)
timed restore bash -c 'echo "$1" | "$2" restore --data-root "$3" --cmf BENCH1 --user CLERK1 "$4" | stamp >"$5"' \
    _ "$code" "$BIN/raz-cli" "$big" "$T/b.zip" "$T/restore.out"
end=$EPOCHREALTIME
grep -q ' Restored ' "$T/restore.out" || { echo "restore failed:" >&2; cat "$T/restore.out" >&2; exit 1; }
rows=$(sqlite3 "$big/DATA/Company 1/raz.sqlite" 'SELECT count(*) FROM Regt')
[ "$rows" = "$regt_rows" ] || { echo "after the restore Regt holds $rows rows, not $regt_rows" >&2; exit 1; }
note "restore: $(wall restore) s (target: under 30 s); it includes the pre-restore snapshot of $(du -m "$big"/DATA/Company\ 1/Backup/*prerestore.zip | cut -f1) MB"
phases "$T/restore.out" "$end"
# How the pre-restore snapshot is written ("Defl:X": deflate at the best level; "Stored": as it is).
note "pre-restore snapshot, method of its databases: $(unzip -v "$big"/DATA/Company\ 1/Backup/*prerestore.zip | awk '/raz\.sqlite$/ { print $2 }' | sort | uniq -c | xargs)"
rm -rf "$big" "$T/b.zip" "$T/code-host"

# --- 2. Check and repair of a 100,000-row company ---
rep=$T/repair
cli init --data-root "$rep" >/dev/null
cli company add --data-root "$rep" --name "Bench Motors" --cmf BENCH1 --dealer D1 >/dev/null
python3 "$here/tools/make_upkeep_root.py" "$rep" --rows "$REPAIR_ROWS"
timed repair-sound "$BIN/raz-cli" repair --data-root "$rep" --cmf BENCH1 >"$T/repair.out"
grep -q 'Rebuild Successful' "$T/repair.out" || { echo "repair failed:" >&2; cat "$T/repair.out" >&2; exit 1; }
# The same with something to mend: an index gone, to be made again.
sqlite3 "$rep/DATA/Company 1/raz.sqlite" 'DROP INDEX "Regt_ControlKey";'
timed repair-index "$BIN/raz-cli" repair --data-root "$rep" --cmf BENCH1 >"$T/repair.out"
grep -q 'Rebuild Successful' "$T/repair.out" || { echo "repair failed:" >&2; cat "$T/repair.out" >&2; exit 1; }
[ "$(sqlite3 "$rep/DATA/Company 1/raz.sqlite" "SELECT count(*) FROM sqlite_master WHERE name = 'Regt_ControlKey'")" = 1 ] \
    || { echo "the repair did not make Regt_ControlKey again" >&2; exit 1; }
note "repair of $REPAIR_ROWS rows: sound $(wall repair-sound) s, an index made again $(wall repair-index) s (target: under 5 s)"
rm -rf "$rep"

# --- 3. and 4. need the test host on loopback and a demo data root ---
mkdir -p "$T/host"
"$BIN/raz-testhost" serve --data "$T/host" --address 127.0.0.1 --port 0 --demo \
    >"$T/host.out" 2>"$T/host.err" </dev/null & HOST_PID=$!
for _ in $(seq 100); do grep -q '^listening ' "$T/host.out" 2>/dev/null && break; sleep 0.1; done
grep -q '^listening ' "$T/host.out" || { echo "the test host did not start: $(cat "$T/host.err")" >&2; exit 1; }
port=$(grep -m1 '^listening ' "$T/host.out" | sed 's/.*://')
data=$T/data
cli demo --data-root "$data" --port "$port" --certificate "$T/host/certificate.pem" >/dev/null
export RAZ_PASSWORD=train1

# --- 3. A 50,000-row data file, downloaded and installed ---
python3 "$here/tools/make_update_files.py" --out "$T/files" --big-rows "$BIG_ROWS"
"$BIN/raz-testhost" setting set files_folder "$T/files" --data "$T/host" >/dev/null
timed update-files "$BIN/raz-cli" update-files --data-root "$data" --cmf DEMO01 --user CLERK1 >"$T/update.out"
end=$(date +%s.%N)
grep -q '^ZURCustomers' "$T/update.out" || { echo "update-files did not install ZURCustomers:" >&2; cat "$T/update.out" >&2; exit 1; }
# HostLink.log stamps an exchange when it ends: the install is what follows the last download.
line=$(grep 'GET /v1/files/content?path=.*IN_ZURCustomers' "$data/LOGS/HostLink.log" | tail -n1)
download_ms=$(echo "$line" | sed 's/.*(\([0-9]*\) ms).*/\1/')
after=$(echo "$(date -d "$(echo "$line" | cut -c1-23)" +%s.%N)" | awk -v e="$end" '{printf "%.2f", e - $1}')
note "$(grep -m1 'ZURCustomers table containing' "$data/LOGS/OvrNight.Log" | cut -c22-) ($(stat -c %s "$T/files/RAZ/test/Tables/IN_ZURCustomers.tbl") bytes, $BIG_ROWS lines)"
note "update-files: $(wall update-files) s in all (sign-on, 3 files); download of the big file ${download_ms} ms; install and exit after it ${after} s (target: install under 2 s)"

# --- 4. The overnight run over 20 companies ---
for i in $(seq 2 "$COMPANIES"); do
    n=$(printf '%02d' "$i")
    cli company add --data-root "$data" --name "Bench Motors $n" --cmf "BENCH$n" --dealer "D$n" >/dev/null
done
python3 "$here/tools/make_upkeep_root.py" "$data" --rows "$ROWS_EACH"
note "overnight root: $(cli company list --data-root "$data" | wc -l) companies, $ROWS_EACH Regt rows each, $(du -sm "$data/DATA" | cut -f1) MB"
timed overnight "$BIN/raz-cli" overnight --data-root "$data" --cmf DEMO01 --user CLERK1 --force >"$T/overnight.out" 2>&1
grep -q 'Daily Processing Complete' "$T/overnight.out" || { echo "overnight failed:" >&2; tail -20 "$T/overnight.out" >&2; exit 1; }
note "overnight: $(wall overnight) s over $COMPANIES companies, bundle reports included (target: under 120 s); failed tasks: $(grep -c $'\tfailed$' "$T/overnight.out" || true)"
cp "$data/LOGS/OvrNight.Log" "$T/OvrNight.Log"

note "load at end: $(load)"
echo
echo "== figures =="
cat "$T/figures.txt"
