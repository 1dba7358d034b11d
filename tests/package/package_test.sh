#!/usr/bin/env bash
# The Debian package on this machine: builds it with scripts/package-deb.sh,
# installs it with apt-get, checks its files with lintian, appstreamcli,
# desktop-file-validate and man, starts the program from the menu entry's Exec
# line on a private Xvfb with a private session bus and no way to the system
# bus, removes it again and checks that nothing of it is left but the user's
# settings. A "cmake --install" of the package's build and the uninstall target
# are checked in a folder of the test's own.
#
# Installs and removes system packages: needs root or sudo without a password
# (else it is skipped with status 77), as is NACHTWERK_SKIP_PACKAGE_TEST=1.
# Packages that the install pulls in are removed at the end, also after a
# failure, so the test can run again.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
skipped=77

if [ "${NACHTWERK_SKIP_PACKAGE_TEST:-0}" = 1 ]; then
  echo "skipped: NACHTWERK_SKIP_PACKAGE_TEST=1"
  exit $skipped
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! sudo -n true 2>/dev/null; then
    echo "skipped: installing the package needs root or sudo without a password"
    exit $skipped
  fi
  sudo=(sudo -n)
fi
apt_get() { "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@"; }
fail() { echo "FAILED: $*" >&2; exit 1; }

# One run at a time on this machine: the package is the machine's own.
exec 9>/var/lock/nachtwerk-package-test.lock
flock -w 1800 9 || fail "another run of this test holds /var/lock/nachtwerk-package-test.lock"

work=$(mktemp -d /tmp/nachtwerk-package-test-XXXXXX)
chmod 755 "$work"
pulled_in=()

clean_up() {
  local status=$?
  if dpkg-query -W -f='${db:Status-Status}' nachtwerk 2>/dev/null | grep -qx installed; then
    apt_get remove nachtwerk >/dev/null || status=1
  fi
  # What the install pulled in goes again (as long as nothing else installed
  # it meanwhile); what was there before stays.
  local package still=()
  for package in "${pulled_in[@]}"; do
    if dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qx installed &&
       apt-mark showauto "$package" | grep -qx "$package"; then
      still+=("$package")
    fi
  done
  if [ ${#still[@]} -gt 0 ]; then
    echo "removing what the install pulled in: ${still[*]}"
    apt_get purge "${still[@]}" >/dev/null || status=1
  fi
  rm -rf "$work"
  exit $status
}
trap clean_up EXIT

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

echo "== installing"
mapfile -t pulled_in < <(apt-get -qq -s install --no-install-recommends "$deb" | awk '$1 == "Inst" && $2 != "nachtwerk" { print $2 }')
[ ${#pulled_in[@]} -eq 0 ] || echo "the install pulls in: ${pulled_in[*]}"
apt_get install --no-install-recommends "$deb" >/dev/null
[ "$(dpkg-query -W -f='${db:Status-Status}' nachtwerk)" = installed ] || fail "nachtwerk is not installed"
dpkg-query -L nachtwerk | sort >"$work/package-files"
man_file=/usr/share/man/man1/nachtwerk.1.gz
for file in /usr/bin/nachtwerk /usr/share/applications/nachtwerk.desktop \
            /usr/share/metainfo/org.nachtwerk.Nachtwerk.metainfo.xml /usr/share/man/man1/nachtwerk.1.gz \
            /usr/share/nachtwerk/notify.wav /usr/share/doc/nachtwerk/copyright \
            /usr/share/icons/hicolor/scalable/apps/nachtwerk.svg \
            /usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/nachtwerk.png; do
  grep -qx "$file" "$work/package-files" || fail "the package lacks $file"
  # Slim images tell dpkg to leave out manual pages; then the page is read from the package.
  [ -f "$file" ] || [ "$file" = "$man_file" ] || fail "$file is not installed"
done
depends=$(dpkg-query -W -f='${Depends}' nachtwerk)
for library in libqt6widgets6 libqt6dbus6 libsndfile1 libpulse0; do
  [[ "$depends" == *"$library "* ]] || fail "Depends lacks $library: $depends"
done
recommends=$(dpkg-query -W -f='${Recommends}' nachtwerk)
[ "$recommends" = "qt6-translations-l10n, qt6-wayland, pipewire-pulse | pulseaudio, libcap2-bin" ] || fail "Recommends: $recommends"

echo "== the wake helper"
helper=/usr/libexec/nachtwerk/nachtwerk-wake
grep -qx "$helper" "$work/package-files" || fail "the package lacks $helper"
# postinst gives it the right to wake the computer, and no other.
capabilities=$(getcap "$helper")
[ "$capabilities" = "$helper cap_wake_alarm=ep" ] || fail "getcap $helper: $capabilities"
[ "$(stat -c %a "$helper")" = 755 ] || fail "$helper has mode $(stat -c %a "$helper")"

echo "== appstreamcli, desktop-file-validate, man"
appstreamcli validate --no-net /usr/share/metainfo/org.nachtwerk.Nachtwerk.metainfo.xml
desktop-file-validate /usr/share/applications/nachtwerk.desktop
if [ -f "$man_file" ]; then
  man_page=$(MANPAGER=cat MANWIDTH=80 LC_ALL=C.UTF-8 man nachtwerk 2>&1) || fail "man nachtwerk: $man_page"
else
  echo "dpkg left out $man_file on this machine (path-exclude); reading it from the package"
  dpkg-deb --fsys-tarfile "$deb" | tar -xO ".$man_file" >"$work/nachtwerk.1.gz"
  man_page=$(MANPAGER=cat MANWIDTH=80 LC_ALL=C.UTF-8 man -l "$work/nachtwerk.1.gz" 2>&1) || fail "man: $man_page"
fi
for text in "NACHTWERK(1)" "BESCHREIBUNG" "EINSTELLUNGEN" "~/.config/nachtwerk/Nachtwerk.ini" "/usr/share/nachtwerk/notify.wav"; do
  [[ "$man_page" == *"$text"* ]] || fail "man nachtwerk does not show \"$text\""
done

echo "== starting the menu entry's Exec line"
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/nachtwerk.desktop)
read -ra command <<<"$exec_line"
# Field codes (%f, %U, ...) stand for files the menu would pass: none here.
for i in "${!command[@]}"; do [[ "${command[$i]}" == %? ]] && unset "command[$i]"; done
[ "$(command -v "${command[0]}")" = /usr/bin/nachtwerk ] || fail "Exec=$exec_line does not start /usr/bin/nachtwerk"

home="$work/home"
mkdir -p "$home/.config/nachtwerk" "$work/runtime"
chmod 700 "$work/runtime"
settings="$home/.config/nachtwerk/Nachtwerk.ini"
printf '[Zeit]\r\nCounter=15\r\n' >"$settings"
cp "$settings" "$work/settings-before"
# Nothing listens there, so no request can reach the machine's own system bus.
no_system_bus="$work/no-system-bus"
[ ! -e "$no_system_bus" ] || fail "$no_system_bus exists"

env -u WAYLAND_DISPLAY -u DISPLAY -u DBUS_SESSION_BUS_ADDRESS \
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$work/runtime" \
    DBUS_SYSTEM_BUS_ADDRESS="unix:path=$no_system_bus" QT_QPA_PLATFORM=xcb \
  timeout 180 xvfb-run -a -s "-screen 0 1280x800x24" \
  dbus-run-session -- "$root/tests/package/starts_and_ends.sh" "$work/program.log" "${command[@]}" \
  || fail "the installed program did not start from its Exec line"
echo "the main window \"Nachtwerk 3.0\" showed; the program was ended"

echo "== removing"
apt_get remove nachtwerk >/dev/null
status=$(dpkg-query -W -f='${db:Status-Status}' nachtwerk 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = not-installed ] || fail "after apt-get remove, dpkg says: $status"
while read -r path; do
  if [ -f "$path" ] || [ -L "$path" ]; then fail "apt-get remove left $path"; fi
done <"$work/package-files"
[ ! -e /usr/share/nachtwerk ] || fail "apt-get remove left /usr/share/nachtwerk"
[ ! -e /usr/libexec/nachtwerk ] || fail "apt-get remove left /usr/libexec/nachtwerk"
cmp -s "$settings" "$work/settings-before" || fail "the user's settings did not stay as they were"

echo "== cmake --install of the package's build, and the uninstall target"
build=$(dirname "$deb")/../build-deb/nachtwerk-3.0/obj-$(dpkg-architecture -q DEB_HOST_MULTIARCH)
stage="$work/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr/local >/dev/null
for file in bin/nachtwerk libexec/nachtwerk/nachtwerk-wake share/nachtwerk/notify.wav share/applications/nachtwerk.desktop \
            share/metainfo/org.nachtwerk.Nachtwerk.metainfo.xml share/man/man1/nachtwerk.1; do
  [ -f "$stage/usr/local/$file" ] || fail "cmake --install did not put /usr/local/$file in place"
done
DESTDIR="$stage" cmake --build "$build" --target uninstall >/dev/null
left=$(find "$stage" ! -type d)
[ -z "$left" ] || fail "the uninstall target left: $left"
[ ! -e "$stage/usr/local/share/nachtwerk" ] || fail "the uninstall target left /usr/local/share/nachtwerk"
echo "passed"
