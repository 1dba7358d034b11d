#!/usr/bin/env bash
# Usage: package_test.sh ROOT_FOLDER
#
# The Debian package in a throw-away Debian 12 root of its own (debootstrap,
# made once in ROOT_FOLDER and kept for the next runs): builds it with
# scripts/package-deb.sh, checks it with lintian, appstreamcli (--pedantic),
# desktop-file-validate and man, installs it there with apt-get, starts the
# program from the menu entry's Exec line on a private Xvfb with a private
# session bus and no system bus, runs the entry's actions against it, removes
# the package and checks that nothing of it is left but the user's settings.
# A "cmake --install" of the package's build and the uninstall target are
# checked in a folder of the test's own.
#
# The machine's own packages are never installed, removed or replaced: a
# nachtwerk installed on it stays as it was, byte for byte, which is checked.
# Making the root needs root (or sudo without a password) and the network to
# deb.debian.org; without them the test is skipped with status 77, as with
# NACHTWERK_SKIP_PACKAGE_TEST=1.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here=$(cd "$(dirname "$0")" && pwd)
skipped=77
chroot_folder=${1:?usage: package_test.sh ROOT_FOLDER}
mirror=${NACHTWERK_DEBIAN_MIRROR:-http://deb.debian.org/debian}

if [ "${NACHTWERK_SKIP_PACKAGE_TEST:-0}" = 1 ]; then
  echo "skipped: NACHTWERK_SKIP_PACKAGE_TEST=1"
  exit $skipped
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! sudo -n true 2>/dev/null; then
    echo "skipped: a root of the test's own needs root or sudo without a password"
    exit $skipped
  fi
  sudo=(sudo -n)
fi
fail() { echo "FAILED: $*" >&2; exit 1; }
in_root() { "${sudo[@]}" chroot "$chroot_folder" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 "$@"; }
apt_in_root() { in_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@"; }

# One run at a time for this root.
mkdir -p "$(dirname "$chroot_folder")"
exec 9>"$chroot_folder.lock"
flock -w 1800 9 || fail "another run of this test holds $chroot_folder.lock"

work=$(mktemp -d /tmp/nachtwerk-package-test-XXXXXX)
chmod 755 "$work"
mounted=()

# What the machine's own nachtwerk is, if one is installed: its state and the
# checksum of every file it installed.
own_installation() {
  local status
  status=$(dpkg-query -W -f='${db:Status-Abbrev} ${Version}' nachtwerk 2>/dev/null || true)
  echo "package: ${status:-none}"
  [ -n "$status" ] || return 0
  dpkg-query -L nachtwerk 2>/dev/null | while read -r path; do
    if [ -f "$path" ] && [ ! -L "$path" ]; then md5sum "$path"; elif [ -L "$path" ]; then echo "link $path -> $(readlink "$path")"; fi
  done
}
own_installation >"$work/own-before"

clean_up() {
  local status=$?
  local point
  for point in "${mounted[@]}"; do "${sudo[@]}" umount "$point" || status=1; done
  own_installation >"$work/own-after"
  if ! cmp -s "$work/own-before" "$work/own-after"; then
    echo "FAILED: the machine's own nachtwerk changed:" >&2
    diff "$work/own-before" "$work/own-after" >&2 || true
    status=1
  fi
  rm -rf "$work"
  exit $status
}
trap clean_up EXIT
if grep -q '^package: none' "$work/own-before"; then
  echo "no nachtwerk is installed on this machine"
else
  echo "this machine's own nachtwerk ($(head -n 1 "$work/own-before")) is left alone and checked afterwards"
fi

echo "== building the package"
deb=$("$root/scripts/package-deb.sh" | tail -n 1)
[ -f "$deb" ] || fail "scripts/package-deb.sh made no package"
case "$(basename "$deb")" in
  nachtwerk_3.0-1_*.deb) ;;
  *) fail "unexpected package name $deb" ;;
esac

echo "== lintian"
lintian_status=0
lintian --fail-on error --display-info "$deb" >"$work/lintian.log" 2>&1 || lintian_status=$?
grep -v 'running with root privileges' "$work/lintian.log" || true
[ "$lintian_status" -eq 0 ] && ! grep -q '^E:' "$work/lintian.log" || fail "lintian reports errors"

echo "== the package's files: appstreamcli --pedantic, desktop-file-validate, man"
unpacked="$work/unpacked"
dpkg-deb -x "$deb" "$unpacked"
desktop_entry=usr/share/applications/org.nachtwerk.nachtwerk.desktop
metainfo=usr/share/metainfo/org.nachtwerk.nachtwerk.metainfo.xml
man_file=usr/share/man/man1/nachtwerk.1.gz
for file in usr/bin/nachtwerk usr/libexec/nachtwerk/nachtwerk-wake "$desktop_entry" "$metainfo" "$man_file" \
            usr/share/nachtwerk/notify.wav usr/share/doc/nachtwerk/copyright usr/share/doc/nachtwerk/README.md \
            usr/share/icons/hicolor/scalable/apps/nachtwerk.svg \
            usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/nachtwerk.png; do
  [ -f "$unpacked/$file" ] || fail "the package lacks /$file"
done
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6dbus6 libsndfile1 libpulse0; do
  [[ "$depends" == *"$library "* ]] || fail "Depends lacks $library: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
[ "$recommends" = "qt6-translations-l10n, qt6-wayland, pipewire-pulse | pulseaudio, xdg-utils, libcap2-bin" ] ||
  fail "Recommends: $recommends"
[ -z "$(dpkg-deb -f "$deb" Homepage)" ] || fail "Homepage names a host: $(dpkg-deb -f "$deb" Homepage)"

# Any issue fails, pedantic ones too; the checks that need the network are left out.
appstreamcli validate --pedantic --no-net --no-color "$unpacked/$metainfo" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "appstreamcli validate --pedantic failed"; }
cat "$work/appstream.log"
if grep -E '^[EWIP]: ' "$work/appstream.log"; then fail "appstreamcli reports the issues above"; fi
! grep -n 'example\.org' "$unpacked/$metainfo" "$unpacked/$desktop_entry" || fail "an address of a host that does not exist"
desktop-file-validate "$unpacked/$desktop_entry"
grep -qx 'Categories=Utility;Clock;' "$unpacked/$desktop_entry" || fail "the categories are not Utility;Clock;"

man_page=$(MANPAGER=cat MANWIDTH=80 LC_ALL=C.UTF-8 man -l "$unpacked/$man_file" 2>&1) || fail "man: $man_page"
for text in "NACHTWERK(1)" "BESCHREIBUNG" "EINSTELLUNGEN" "~/.config/nachtwerk/Nachtwerk.ini" "/usr/share/nachtwerk/notify.wav"; do
  [[ "$man_page" == *"$text"* ]] || fail "man nachtwerk does not show \"$text\""
done

# The Exec lines of the entry and of each action, with field codes (%f, %U,
# ...) dropped, since the menu would pass no files here.
exec_line_of() {
  local group=$1
  awk -v group="[$group]" '/^\[/ { inside = ($0 == group) } inside && /^Exec=/ { sub(/^Exec=/, ""); print; exit }' \
    "$unpacked/$desktop_entry" | sed -E 's/ ?%[a-zA-Z]//g'
}
[ "$(sed -n 's/^Actions=//p' "$unpacked/$desktop_entry")" = "Stop;Spaeter;" ] || fail "the entry's actions are not Stop and Spaeter"
[ "$(awk '/^\[Desktop Action Stop\]/ { inside = 1 } inside && /^Name=/ { sub(/^Name=/, ""); print; exit }' \
     "$unpacked/$desktop_entry")" = "Stop" ] || fail "the action Stop has another name"
[ "$(awk '/^\[Desktop Action Spaeter\]/ { inside = 1 } inside && /^Name=/ { sub(/^Name=/, ""); print; exit }' \
     "$unpacked/$desktop_entry")" = "5 Minuten später" ] || fail "the action Spaeter has another name"
main_exec=$(exec_line_of "Desktop Entry")
stop_exec=$(exec_line_of "Desktop Action Stop")
later_exec=$(exec_line_of "Desktop Action Spaeter")
[ "$stop_exec" = "nachtwerk --stop" ] && [ "$later_exec" = "nachtwerk --spaeter 5" ] ||
  fail "the actions run \"$stop_exec\" and \"$later_exec\""

echo "== the root of the test's own: $chroot_folder"
if [ ! -f "$chroot_folder/.made-by-nachtwerk-package-test" ]; then
  if ! getent hosts "$(echo "$mirror" | sed -E 's|^[a-z]+://([^/]+).*|\1|')" >/dev/null; then
    echo "skipped: the Debian mirror $mirror cannot be reached to make the root"
    exit $skipped
  fi
  "${sudo[@]}" rm -rf "$chroot_folder"
  started=$SECONDS
  "${sudo[@]}" debootstrap --variant=minbase --include=xvfb,xauth,xdotool,dbus,dbus-daemon,libcap2-bin bookworm \
    "$chroot_folder" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -n 30 "$work/debootstrap.log" >&2; fail "debootstrap failed"; }
  "${sudo[@]}" touch "$chroot_folder/.made-by-nachtwerk-package-test"
  echo "made in $((SECONDS - started)) s"
fi
"${sudo[@]}" cp /etc/resolv.conf "$chroot_folder/etc/resolv.conf"
# Qt finds its own executable, and so the program its data, through /proc.
"${sudo[@]}" mount -t proc proc "$chroot_folder/proc"
mounted+=("$chroot_folder/proc")
in_root sh -c '! dpkg-query -W nachtwerk >/dev/null 2>&1' || apt_in_root purge nachtwerk >/dev/null

echo "== installing in the root"
"${sudo[@]}" cp "$deb" "$chroot_folder/tmp/nachtwerk.deb"
started=$SECONDS
apt_in_root update >/dev/null
apt_in_root install --no-install-recommends /tmp/nachtwerk.deb >"$work/install.log" 2>&1 ||
  { tail -n 30 "$work/install.log" >&2; fail "apt-get install failed in the root"; }
echo "installed in $((SECONDS - started)) s"
[ "$(in_root dpkg-query -W -f='${db:Status-Status}' nachtwerk)" = installed ] || fail "nachtwerk is not installed"
in_root dpkg-query -L nachtwerk | sort >"$work/package-files"

echo "== the wake helper"
helper=/usr/libexec/nachtwerk/nachtwerk-wake
grep -qx "$helper" "$work/package-files" || fail "the package lacks $helper"
# postinst gives it the right to wake the computer, and no other.
capabilities=$(in_root getcap "$helper")
[ "$capabilities" = "$helper cap_wake_alarm=ep" ] || fail "getcap $helper: $capabilities"
[ "$(stat -c %a "$chroot_folder$helper")" = 755 ] || fail "$helper has mode $(stat -c %a "$chroot_folder$helper")"

echo "== starting the menu entry's Exec line, and its actions against the running program"
read -ra command <<<"$main_exec"
[ "$(in_root sh -c "command -v '${command[0]}'")" = /usr/bin/nachtwerk ] || fail "Exec=$main_exec does not start /usr/bin/nachtwerk"
session="/tmp/package-test"
home="$session/home"
"${sudo[@]}" rm -rf "$chroot_folder$session"
"${sudo[@]}" mkdir -p "$chroot_folder$home/.config/nachtwerk" "$chroot_folder$session/runtime"
"${sudo[@]}" chmod 700 "$chroot_folder$session/runtime"
settings="$chroot_folder$home/.config/nachtwerk/Nachtwerk.ini"
printf '[Zeit]\r\nCounter=15\r\n' | "${sudo[@]}" tee "$settings" >/dev/null
cp "$settings" "$work/settings-before"
"${sudo[@]}" cp "$here/starts_and_ends.sh" "$chroot_folder$session/starts_and_ends.sh"
# The actions, each with the status it must end with: Stop 0, and "5 Minuten
# später" 1 with nothing armed.
printf '0 %s\n1 %s\n' "$stop_exec" "$later_exec" | "${sudo[@]}" tee "$chroot_folder$session/actions" >/dev/null
# Nothing listens there, so no request can reach a system bus.
in_root env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$session/runtime" \
    DBUS_SYSTEM_BUS_ADDRESS="unix:path=$session/no-system-bus" QT_QPA_PLATFORM=xcb \
  timeout 180 xvfb-run -a -s "-screen 0 1280x800x24" \
  dbus-run-session -- "$session/starts_and_ends.sh" "$session/program.log" "$session/actions" "${command[@]}" ||
  fail "the installed program did not start from its Exec line, or an action went wrong"
echo "the main window \"Nachtwerk 3.0\" showed, the actions ran; the program was ended"

echo "== removing in the root"
apt_in_root remove nachtwerk >/dev/null
status=$(in_root dpkg-query -W -f='${db:Status-Status}' nachtwerk 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = not-installed ] || [ "$status" = config-files ] ||
  fail "after apt-get remove, dpkg says: $status"
while read -r path; do
  if [ -f "$chroot_folder$path" ] || [ -L "$chroot_folder$path" ]; then fail "apt-get remove left $path"; fi
done <"$work/package-files"
[ ! -e "$chroot_folder/usr/share/nachtwerk" ] || fail "apt-get remove left /usr/share/nachtwerk"
[ ! -e "$chroot_folder/usr/libexec/nachtwerk" ] || fail "apt-get remove left /usr/libexec/nachtwerk"
cmp -s "$settings" "$work/settings-before" || fail "the user's settings did not stay as they were"
"${sudo[@]}" rm -rf "$chroot_folder$session" "$chroot_folder/tmp/nachtwerk.deb"

echo "== cmake --install of the package's build, and the uninstall target"
build=$(dirname "$deb")/../build-deb/nachtwerk-3.0/obj-$(dpkg-architecture -q DEB_HOST_MULTIARCH)
stage="$work/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr/local >/dev/null
for file in bin/nachtwerk libexec/nachtwerk/nachtwerk-wake share/nachtwerk/notify.wav \
            share/applications/org.nachtwerk.nachtwerk.desktop share/metainfo/org.nachtwerk.nachtwerk.metainfo.xml \
            share/man/man1/nachtwerk.1 share/doc/nachtwerk/README.md; do
  [ -f "$stage/usr/local/$file" ] || fail "cmake --install did not put /usr/local/$file in place"
done
DESTDIR="$stage" cmake --build "$build" --target uninstall >/dev/null
left=$(find "$stage" ! -type d)
[ -z "$left" ] || fail "the uninstall target left: $left"
[ ! -e "$stage/usr/local/share/nachtwerk" ] || fail "the uninstall target left /usr/local/share/nachtwerk"
echo "passed"
