#!/usr/bin/env bash
# A 32-bit wine for the i686 programs, without touching the machine's own
# packages: Debian's wine32 in an i386 chroot made with debootstrap, kept in
# build-wine32/ and reused while it is there.
#   scripts/wine32.sh prepare          makes the chroot if it is missing
#   scripts/wine32.sh run PROGRAM ...  runs wine (or wineserver, wineboot) in it
# The chroot sees the worktree, /tmp (the X server's socket, the tests'
# folders) and /dev at the same paths as the host, so paths need no
# translation. Every run has a mount namespace of its own: nothing stays
# mounted when it ends. Needs root (debootstrap, chroot, unshare).
set -euo pipefail
# Callers may hand a narrow PATH (the tests' sessions): the system's tools first.
export PATH="/usr/sbin:/usr/bin:/sbin:/bin:$PATH"
root=$(cd "$(dirname "$0")/.." && pwd)
chroot_dir="${NACHTWERK_WINE32_ROOT:-$root/build-wine32/root}"
ready="$chroot_dir/.nachtwerk-ready"
mirror="${NACHTWERK_DEBIAN_MIRROR:-http://deb.debian.org/debian}"

prepare() {
    [ -f "$ready" ] && return
    if [ "$(id -u)" -ne 0 ]; then
        sudo NACHTWERK_WINE32_ROOT="$chroot_dir" NACHTWERK_DEBIAN_MIRROR="$mirror" "$0" prepare
        return
    fi
    command -v debootstrap > /dev/null || {
        echo "wine32.sh: debootstrap is missing (scripts/debian-packages-windows.txt)" >&2
        return 1
    }
    local started=$SECONDS
    rm -rf "$chroot_dir"
    mkdir -p "$chroot_dir"
    echo "Making the 32-bit wine: an i386 Debian 12 chroot in $chroot_dir"
    debootstrap --arch=i386 --variant=minbase bookworm "$chroot_dir" "$mirror" > "$chroot_dir.log" 2>&1 || {
        tail -n 20 "$chroot_dir.log" >&2
        return 1
    }
    in_chroot /usr/bin/env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends wine wine32 fonts-wine fonts-liberation2 \
        >> "$chroot_dir.log" 2>&1 || {
        tail -n 20 "$chroot_dir.log" >&2
        return 1
    }
    in_chroot apt-get clean
    touch "$ready"
    echo "The 32-bit wine was made in $((SECONDS - started)) s"
}

# Runs a command in the chroot, in the caller's folder, with the host's
# worktree, /tmp, /dev and /proc in place. With "exec" first, the command
# takes this process's place, so that its caller waits for (and signals) the
# Windows program itself.
in_chroot() {
    local here replace=""
    if [ "$1" = exec ]; then
        replace=exec
        shift
    fi
    here=$(pwd)
    local namespaces=(--mount --propagation private)
    [ "$(id -u)" -eq 0 ] || namespaces+=(--map-root-user)
    $replace unshare "${namespaces[@]}" -- /bin/sh -e -c '
        c=$1; r=$2; here=$3; shift 3
        mount --rbind /dev "$c/dev"
        mount --rbind /proc "$c/proc"
        mount --bind /tmp "$c/tmp"
        mkdir -p "$c$r"
        mount --bind "$r" "$c$r"
        cp /etc/resolv.conf "$c/etc/resolv.conf" 2> /dev/null || true
        cd "$c$here" 2> /dev/null || cd "$c"
        exec chroot "$c" /bin/sh -c "cd \"\$0\" 2> /dev/null || cd /; exec \"\$@\"" "$here" "$@"
    ' sh "$chroot_dir" "$root" "$here" "$@"
}

case "${1:-}" in
    prepare) prepare ;;
    run)
        shift
        program=$1
        shift
        case "$program" in
            wine | wineboot | winecfg | wineserver) ;;
            *) echo "wine32.sh: runs wine's own programs only, not $program" >&2; exit 2 ;;
        esac
        if [ ! -f "$ready" ]; then
            if [ -d /usr/lib/i386-linux-gnu/wine ]; then
                PATH="$PATH:/usr/lib/wine" exec "$program" "$@"
            fi
            echo "wine32.sh: no 32-bit wine yet; run 'scripts/wine32.sh prepare'" >&2
            exit 1
        fi
        [ "$program" = wineserver ] && program=/usr/lib/wine/wineserver32
        in_chroot exec /usr/bin/env PATH=/usr/lib/wine:/usr/bin:/bin "$program" "$@"
        ;;
    *) echo "usage: $0 prepare | run wine|wineserver|wineboot ARGUMENTS" >&2; exit 2 ;;
esac
