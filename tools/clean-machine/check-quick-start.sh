#!/usr/bin/env bash
# Runs the README's quick start as a new user would, as root and without a
# display, on a fresh Debian 12 made with debootstrap. The commands are read
# from the README's "Quick start" and "Install" sections and run as written:
#   apt update && apt install make git   (debootstrap leaves no package lists)
#   make run                       it must end with its hint, status 0
#   the hint's xvfb-run command    (after the packages the hint names), with a
#                                  timeout: the window must appear
#   make package
#   apt install ./build/package/monformulaire_1.0_amd64.deb
# Any failing step fails the run. Prints the number of installed packages
# and the time of each step.
#
#   tools/clean-machine/check-quick-start.sh [folder]     (as root; .ci/run runs it)
#
# The host's downloaded packages (/var/cache/apt/archives, or APT_CACHE) are
# shared with the fresh system, so that a run costs unpacking rather than
# downloads; what it downloads stays there for the next run. The folder (default
# /var/tmp/mf-clean-machine) is emptied first and kept afterwards for a look.
set -euo pipefail

[ "$(id -u)" -eq 0 ] || { echo "run as root: debootstrap and chroot need it" >&2; exit 2; }
repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
root=${1:-/var/tmp/mf-clean-machine}
mirror=${MIRROR:-http://deb.debian.org/debian}
cache=${APT_CACHE:-/var/cache/apt/archives}
jobs=${JOBS:-2}
window_seconds=${WINDOW_SECONDS:-120}

"$repo/tools/install-deps.sh" clean-machine

mounts=(proc sys dev dev/pts var/cache/apt/archives)
unmount_all() {
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    if mountpoint -q "$root/${mounts[i]}"; then umount -l "$root/${mounts[i]}"; fi
  done
  return 0
}
trap unmount_all EXIT

step_start=0
step() {
  echo "== $*"
  step_start=$(date +%s)
}
step_done() {
  local count
  count=$(chroot "$root" dpkg-query -W -f='${Status}\n' | grep -c 'install ok installed')
  echo "-- $(($(date +%s) - step_start)) s, $count packages installed"
}
# Runs a command in the fresh system as root, in the clone, with a clean
# environment and no display; its output goes to $root.NAME.log.
in_root() {
  local name=$1 status=0
  chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    DEBIAN_FRONTEND=noninteractive /bin/bash -c "cd /root/monformulaire && $2" \
    >"$root.$name.log" 2>&1 || status=$?
  if [ $status -ne 0 ]; then
    tail -30 "$root.$name.log"
    echo "failed with status $status: $2 (log: $root.$name.log)" >&2
    exit 1
  fi
}
# The line of the README's code blocks that starts with $1, without its
# comment.
readme_command() {
  local line
  line=$(grep -m1 -E "^    $1( |\$)" "$repo/README.md" | sed -e 's/^    //' -e 's/ *#.*//') ||
    { echo "the README has no command '$1'" >&2; exit 1; }
  echo "$line"
}

first_command=$(readme_command 'apt update')
make_run=$(readme_command 'make run')
make_package=$(readme_command 'make package')
install_deb=$(readme_command 'apt install \./build/package/monformulaire_[^ ]*\.deb')

unmount_all
if findmnt -rn -o TARGET | grep -q "^$root/"; then
  echo "something is still mounted in $root" >&2
  exit 1
fi
rm -rf "$root"
mkdir -p "$root"

step "debootstrap bookworm from $mirror"
nice debootstrap --cache-dir="$cache" bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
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
# apt's "Do you want to continue?" answered as the user would.
echo 'APT::Get::Assume-Yes "true";' >"$root/etc/apt/apt.conf.d/90answer-yes"
mount -t proc proc "$root/proc"
mount -t sysfs sys "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount --bind "$cache" "$root/var/cache/apt/archives"
mkdir -p "$root/root/monformulaire"
echo "package lists in the fresh system: $(find "$root/var/lib/apt/lists" -name '*_Packages*' | wc -l)"
step_done

step "a clean clone of $(git -C "$repo" rev-parse --short HEAD) into /root/monformulaire"
rm -rf "$root/root/monformulaire"
git clone -q --no-hardlinks "$repo" "$root/root/monformulaire"
git -C "$root/root/monformulaire" checkout -q "$(git -C "$repo" rev-parse HEAD)"
step_done

step "$first_command"
in_root first "$first_command"
step_done

step "$make_run (JOBS=$jobs), without a display"
in_root run "JOBS=$jobs $make_run"
tail -2 "$root.run.log"
hint=$(tail -2 "$root.run.log" | sed -n 's/^No display found: run it under a virtual display, e.g. //p')
[ -n "$hint" ] || { echo "make run did not end with its hint" >&2; exit 1; }
step_done

# The hint names the packages xvfb-run needs when they are missing.
needs=$(sed -n 's/^xvfb-run needs the packages .*: //p' "$root.run.log")
if [ -n "$needs" ]; then
  step "$needs"
  in_root xvfb "$needs"
  step_done
fi

# x11-utils lists the windows; a tool of this check, not of the quick start.
step "$hint, until its window appears (at most $window_seconds s)"
in_root x11-utils "apt-get install -qq x11-utils"
# The hint is "cd RUN_DIR && xvfb-run -a PROGRAM": run so, with a look at
# the display's windows beside the program.
run_dir=${hint#cd }
run_dir=${run_dir%% &&*}
program=${hint##* }
in_root window "cd $run_dir && timeout $((window_seconds + 30)) xvfb-run -a sh -c '
  $program & pid=\$!
  for i in \$(seq $window_seconds); do
    if xwininfo -root -tree | grep \"Mon Formulaire\"; then kill \$pid; exit 0; fi
    kill -0 \$pid 2>/dev/null || { echo \"the program ended\"; exit 1; }
    sleep 1
  done
  echo \"no window after $window_seconds s\"; kill \$pid; exit 1'"
cat "$root.window.log"
step_done

step "$make_package (JOBS=$jobs)"
in_root package "JOBS=$jobs $make_package"
tail -1 "$root.package.log"
step_done

step "$install_deb"
in_root install "$install_deb"
in_root installed "command -v monformulaire && dpkg-query -W monformulaire"
cat "$root.installed.log"
step_done

echo "The quick start works on a fresh Debian 12; logs in $root.*.log"
