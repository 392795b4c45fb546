#!/usr/bin/env bash
# Builds the .deb from a build folder and checks it: the files it carries, the dependencies it
# declares (real packages, covering every library the programs load directly), and that it
# unpacks into a scratch root where the programs run.
#   check_package.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" >cpack.log 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/_CPack_Packages/*/DEB/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || deb=$(ls "$work"/*.deb | head -n 1)
echo "package: $(basename "$deb")"

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for f in ./usr/bin/gatebridge ./usr/bin/gatebridge-session ./usr/bin/gatebridge-sim ./usr/bin/gatebridge-receiver ./usr/bin/gatebridge-sql \
         ./usr/share/applications/gatebridge.desktop ./etc/xdg/autostart/gatebridge.desktop \
         ./usr/lib/systemd/user/gatebridge.service \
         ./usr/share/doc/gatebridge/examples/TOLVANEX.ini \
         ./usr/share/doc/gatebridge/examples/99-gatebridge-readers.rules \
         ./usr/share/doc/gatebridge/README.md; do
  grep -qx -- "$f" <<<"$contents" || fail "$f is not in the package"
done
! grep -q -- '^\./usr/local\|^\./usr/etc' <<<"$contents" || fail "files outside /usr and /etc"

[ "$(dpkg-deb -f "$deb" Package)" = gatebridge ] || fail "package name"
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles | grep -qx /etc/xdg/autostart/gatebridge.desktop || fail "conffiles"
depends=$(dpkg-deb -f "$deb" Depends | tr -d ' ' | tr ',' '\n')
for p in $depends; do
  dpkg-query -W "$p" >/dev/null 2>&1 || fail "declared dependency $p is no installed package here"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
for prog in gatebridge gatebridge-sim gatebridge-receiver gatebridge-sql; do
  for lib in $(readelf -d "$root/usr/bin/$prog" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(ldd "$root/usr/bin/$prog" | awk -v l="$lib" '$1 == l {print $3}')
    owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -n 1 | cut -d: -f1) \
      || owner=$(dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1) || true
    [ -n "$owner" ] || fail "$prog needs $lib, which no package provides"
    grep -qx -- "$owner" <<<"$depends" || fail "$prog needs $lib from $owner, which is not declared"
  done
done

# The unpacked programs run from the scratch root.
"$root/usr/bin/gatebridge-sim" --help | grep -q "usage: gatebridge-sim" || fail "gatebridge-sim does not run"
dev=$("$root/usr/bin/gatebridge-sim" --link "$work/com1" </dev/null | head -n 1)
[[ $dev == "device /dev/"* ]] || fail "gatebridge-sim made no device: $dev"
grep -qx 'Exec=gatebridge-session 1' "$root/etc/xdg/autostart/gatebridge.desktop" || fail "autostart entry"
grep -qx 'ExecStart=/usr/bin/gatebridge-session 1' "$root/usr/lib/systemd/user/gatebridge.service" || fail "user unit"
# the session launcher makes the user's home and hands it on
mkdir -p "$work/bin" "$work/user"
printf '#!/bin/sh
echo "$GATEBRIDGE_HOME $*"
' >"$work/bin/gatebridge"
chmod +x "$work/bin/gatebridge"
[ "$(HOME=$work/user PATH=$work/bin:$PATH "$root/usr/bin/gatebridge-session")" = "$work/user/.config/gatebridge 1" ] \
  || fail "gatebridge-session"
[ -d "$work/user/.config/gatebridge" ] || fail "gatebridge-session made no home"
grep -q 'SYMLINK+="gatebridge/com3"' "$root/usr/share/doc/gatebridge/examples/99-gatebridge-readers.rules" || fail "udev rule"
echo "package ok"
