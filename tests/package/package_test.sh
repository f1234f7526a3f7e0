#!/usr/bin/env bash
# Builds the raz and raz-testhost packages, unpacks them into a scratch root
# (dpkg -x) and checks what an administrator gets: the installed programs run
# from there and find their own data, the declared dependencies, the desktop
# entry, the AppStream metadata, the icons, the manual pages and the guide.
#   package_test.sh BUILD-DIR VERSION
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

# gzip rather than xz: the check is about content, not size.
(cd "$build" && cpack --config CPackConfig.cmake -B "$work/pkg" -D "CPACK_COMPONENTS_ALL=raz;testhost" \
   -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/pkg/raz_"$version"_*.deb) || fail "no raz package"
hostdeb=$(ls "$work"/pkg/raz-testhost_"$version"_*.deb) || fail "no raz-testhost package"

depends=$(dpkg-deb -f "$deb" Depends)
for dep in sqlite3 libqt6widgets6 libqt6sql6-sqlite libssl3; do
  grep -q "$dep" <<<"$depends" || fail "raz does not declare $dep: $depends"
done
dpkg-deb -f "$hostdeb" Depends | grep -q "raz (= $version)" || fail "raz-testhost does not depend on raz"
# The listing goes to a file first: grep -q stops reading early, and under
# pipefail the writer's broken pipe would fail the check.
dpkg-deb -c "$deb" >"$work/contents.txt"
grep -q 'usr/lib/.*/raz/plugins\|usr/bin/raz$' "$work/contents.txt" || fail "unexpected layout"

root=$work/root
dpkg -x "$deb" "$root"
dpkg -x "$hostdeb" "$root"
export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config XDG_CACHE_HOME=$work/home/cache
export QT_QPA_PLATFORM=offscreen
unset RAZ_DATA_ROOT RAZ_VPIC_DB

[ "$("$root/usr/bin/raz-cli" --version)" = "raz-cli $version" ] || fail "raz-cli --version"
"$root/usr/bin/raz" --version | grep -q "$version" || fail "raz --version"
"$root/usr/bin/raz-testhost" --version | grep -q "$version" || fail "raz-testhost --version"
"$root/usr/bin/raz-cli" init --data-root "$work/data" >"$work/init.out" 2>&1 || { cat "$work/init.out" >&2; fail "raz-cli init"; }
grep -q "Data root ready" "$work/init.out" || fail "raz-cli init said: $(cat "$work/init.out")"
[ -s "$work/data/TBLS/raz.sqlite" ] || fail "init made no tables"
# Nothing lies beside the installed programs: init found the definition files
# in the installed share/raz/data.
[ ! -e "$root/usr/bin/data" ] || fail "data beside the installed programs"

desktop-file-validate "$root/usr/share/applications/com.mox.Raz.desktop" || fail "desktop file"
appstreamcli validate --no-net "$root/usr/share/metainfo/com.mox.Raz.metainfo.xml" >"$work/as.log" 2>&1 \
  || { cat "$work/as.log" >&2; fail "AppStream metadata"; }
[ -s "$root/usr/share/icons/hicolor/scalable/apps/com.mox.Raz.svg" ] || fail "no scalable icon"
for size in 16 32 48 256; do
  [ -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/com.mox.Raz.png" ] || fail "no ${size}px icon"
done
grep -q "<h1>RAZ user guide</h1>" "$root/usr/share/doc/raz/user-guide.html" || fail "no user guide"
[ -s "$root/usr/share/doc/raz/NEWS" ] || fail "no NEWS"
for page in raz raz-cli raz-testhost; do
  [ -s "$root/usr/share/man/man1/$page.1" ] || fail "no manual page $page.1"
done
# Every raz-cli command is in its manual page (roff writes a hyphen as "\-").
sed 's/\\-/-/g' "$root/usr/share/man/man1/raz-cli.1" >"$work/raz-cli.man"
for command in $("$root/usr/bin/raz-cli" --help | sed -n 's/^  \([a-z][a-z-]*\) .*/\1/p; s/^  \([a-z][a-z-]*\)$/\1/p'); do
  grep -q "$command" "$work/raz-cli.man" || fail "raz-cli.1 lacks $command"
done
echo "package test: $(basename "$deb") $(stat -c %s "$deb") bytes, $(basename "$hostdeb") $(stat -c %s "$hostdeb") bytes"
