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
         ./usr/bin/gatebridge-decode \
         ./usr/share/applications/gatebridge.desktop ./etc/xdg/autostart/gatebridge.desktop \
         ./usr/lib/systemd/user/gatebridge.service \
         ./usr/share/doc/gatebridge/examples/TOLVANEX.ini \
         ./usr/share/doc/gatebridge/examples/99-gatebridge-readers.rules \
         ./usr/share/doc/gatebridge/README.md ./usr/share/doc/gatebridge/gate-pc.md \
         ./usr/share/doc/gatebridge/copyright ./usr/share/doc/gatebridge/changelog.gz; do
  grep -qx -- "$f" <<<"$contents" || fail "$f is not in the package"
done
! grep -q -- '^\./usr/local\|^\./usr/etc' <<<"$contents" || fail "files outside /usr and /etc"

[ "$(dpkg-deb -f "$deb" Package)" = gatebridge ] || fail "package name"
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles | grep -qx /etc/xdg/autostart/gatebridge.desktop || fail "conffiles"
dpkg-deb -f "$deb" Recommends | tr -d ' ' | tr ',' '\n' | grep -qx fonts-noto-cjk || fail "no Korean font recommended"
depends=$(dpkg-deb -f "$deb" Depends | tr -d ' ' | tr ',' '\n')
for p in $depends; do
  dpkg-query -W "$p" >/dev/null 2>&1 || fail "declared dependency $p is no installed package here"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
for prog in gatebridge gatebridge-sim gatebridge-receiver gatebridge-sql gatebridge-decode; do
  for lib in $(readelf -d "$root/usr/bin/$prog" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    # ldd names a library "NAME => PATH", the dynamic loader by its PATH alone
    path=$(ldd "$root/usr/bin/$prog" | awk -v l="$lib" '$1 == l {print $3} $1 ~ ("/" l "$") {print $1}')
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
version=$(dpkg-deb -f "$deb" Version)
gzip -dc "$root/usr/share/doc/gatebridge/changelog.gz" | head -n 1 | grep -q "^gatebridge ($version) " \
  || fail "changelog.gz does not start with version $version"
for prog in gatebridge gatebridge-sim gatebridge-receiver gatebridge-sql gatebridge-decode; do
  [ "$("$root/usr/bin/$prog" --version)" = "$prog $version" ] || fail "$prog --version"
done
# installed, the settings are the user's: ~/.config/gatebridge (the folder is not the user's to
# write, and the superuser takes no home there by its rights alone)
chmod a-w "$root/usr/bin"
home=$(HOME=$work/user GATEBRIDGE_HOME= XDG_CONFIG_HOME= "$root/usr/bin/gatebridge" --help | sed -n 's/^home: \(.*\) (TOLVANEX.*/\1/p')
chmod u+w "$root/usr/bin"
[ "$home" = "$work/user/.config/gatebridge" ] || fail "installed home is $home"

# One way of starting at login: the autostart entry, which stands aside for a user who enabled
# the user unit instead.
grep -qx 'Exec=gatebridge-session --autostart 1' "$root/etc/xdg/autostart/gatebridge.desktop" || fail "autostart entry"
grep -qx 'Exec=gatebridge-session 1' "$root/usr/share/applications/gatebridge.desktop" || fail "desktop entry"
grep -qx 'ExecStart=/usr/bin/gatebridge-session 1' "$root/usr/lib/systemd/user/gatebridge.service" || fail "user unit"
mkdir -p "$work/bin" "$work/user"
printf '#!/bin/sh\necho "started $*"\n' >"$work/bin/gatebridge"
printf '#!/bin/sh\nexit "$IS_ENABLED_EXIT"\n' >"$work/bin/systemctl"  # is-enabled: 0 when enabled
chmod +x "$work/bin/gatebridge" "$work/bin/systemctl"
# session IS_ENABLED_EXIT ARGS...: the launcher beside a user unit that is (0) or is not (1) enabled
session() { HOME=$work/user PATH=$work/bin:$PATH IS_ENABLED_EXIT=$1 "$root/usr/bin/gatebridge-session" "${@:2}"; }
[ "$(session 1)" = "started 1" ] || fail "gatebridge-session"
[ "$(session 1 --autostart 1)" = "started 1" ] || fail "autostart without the user unit"
[ -z "$(session 0 --autostart 1)" ] || fail "autostart beside an enabled user unit"
[ "$(session 0 9)" = "started 9" ] || fail "gatebridge-session started by the user unit"
grep -q 'SYMLINK+="gatebridge/com3"' "$root/usr/share/doc/gatebridge/examples/99-gatebridge-readers.rules" || fail "udev rule"
echo "package ok"
