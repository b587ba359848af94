#!/usr/bin/env bash
# Runs the README's quick start as a new user would, on a fresh Debian 12 made
# with debootstrap: installs make and git, then "make run" without a display
# (it must build and print its hint) and "make package" (it must build the
# .deb, which must then install and start). Prints the number of installed
# packages and the time of each step.
#
#   sudo tools/clean-machine/check-quick-start.sh [folder]
#
# By hand, as root: it needs the network and takes about an hour on two busy
# cores, most of it compiling (57 minutes: debootstrap 14, make and git 2,
# make run 32, make package 8). The folder (default /var/tmp/mf-clean-machine)
# is emptied first and kept afterwards for a look; remove it when done.
set -euo pipefail

[ "$(id -u)" -eq 0 ] || { echo "run as root: debootstrap and chroot need it" >&2; exit 2; }
repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
root=${1:-/var/tmp/mf-clean-machine}
mirror=${MIRROR:-http://deb.debian.org/debian}
jobs=${JOBS:-2}

"$repo/tools/install-deps.sh" clean-machine

unmount_all() {
  for m in dev/pts dev proc sys; do
    mountpoint -q "$root/$m" && umount -l "$root/$m"
  done
  return 0
}
trap unmount_all EXIT

step_start=0
step() { echo "== $*"; step_start=$(date +%s); }
step_done() {
  local count
  count=$(chroot "$root" dpkg-query -W -f='${Status}\n' | grep -c 'install ok installed')
  echo "-- $(($(date +%s) - step_start)) s, $count packages installed"
}
# Runs a command in the fresh system as root, with a clean environment and
# no display.
in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    DEBIAN_FRONTEND=noninteractive /bin/bash -c "$1"
}

unmount_all
rm -rf "$root"
mkdir -p "$root"

step "debootstrap bookworm from $mirror"
nice debootstrap bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
  { tail -20 "$root.debootstrap.log"; exit 1; }
cat >"$root/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
SOURCES
cp /etc/resolv.conf "$root/etc/resolv.conf"
# No services start inside the chroot.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"
mount -t proc proc "$root/proc"
mount -t sysfs sys "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
in_root "apt-get update -qq"
step_done

for tool in make git; do
  in_root "command -v $tool" >/dev/null && echo "the fresh system already has $tool"
done

step "a clean clone of $(git -C "$repo" rev-parse --short HEAD) into /root/monformulaire"
git clone -q --no-hardlinks "$repo" "$root/root/monformulaire"
git -C "$root/root/monformulaire" checkout -q "$(git -C "$repo" rev-parse HEAD)"
step_done

step "apt-get install make git"
in_root "apt-get install -y -qq make git >/dev/null"
step_done

step "make run, without a display"
in_root "cd /root/monformulaire && nice make run JOBS=$jobs" >"$root.run.log" 2>&1 ||
  { tail -30 "$root.run.log"; exit 1; }
tail -3 "$root.run.log"
grep -q '^No display found' "$root.run.log" || { echo "make run printed no hint" >&2; exit 1; }
step_done

step "make package"
in_root "cd /root/monformulaire && nice make package JOBS=$jobs" >"$root.package.log" 2>&1 ||
  { tail -30 "$root.package.log"; exit 1; }
tail -1 "$root.package.log"
step_done

step "apt-get install ./build/package/monformulaire_*.deb, start it without a display"
in_root "apt-get install -y -qq /root/monformulaire/build/package/monformulaire_*.deb >/dev/null"
status=0
in_root "cd /tmp && monformulaire" || status=$?
echo "monformulaire exited with status $status"
[ "$status" -eq 1 ] || { echo "expected status 1 without a display" >&2; exit 1; }
# A minimal system has no manual pages (man-db); when it has, whatis reads
# the installed page's NAME line.
if in_root "command -v whatis" >/dev/null; then in_root "whatis monformulaire"; fi
step_done

echo "The quick start works on a fresh Debian 12; logs in $root.*.log"
