#!/usr/bin/env bash
# Builds the Debian package dist/nachtwerk_<version>_<architecture>.deb with
# Debian's own tools from debian/ (dpkg-buildpackage -us -uc -b), and prints
# its path. Debian's tools write their results beside the source folder, so
# the build runs in a clean copy of the sources in build-deb/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" debian-packages.txt

# debhelper and whatever else debian/control asks for.
if ! (cd "$root" && dpkg-checkbuilddeps) 2>/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 build-dep -y -qq --no-install-recommends "$root"
fi

version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
upstream_version=${version%-*}
package="nachtwerk_${version}_$(dpkg-architecture -q DEB_HOST_ARCH).deb"
work="$root/build-deb"
source_copy="$work/nachtwerk-$upstream_version"
rm -rf "$work"
mkdir -p "$source_copy" "$root/dist"
tar -C "$root" --exclude=./.git --exclude='./build*' --exclude=./dist --exclude=./out -cf - . | tar -C "$source_copy" -xf -
(cd "$source_copy" && dpkg-buildpackage -us -uc -b -j"$(nproc)" >"$work/build.log" 2>&1) || {
  tail -n 60 "$work/build.log" >&2
  echo "dpkg-buildpackage failed; the whole log: $work/build.log" >&2
  exit 1
}
cp "$work/$package" "$root/dist/$package"
echo "$root/dist/$package"
