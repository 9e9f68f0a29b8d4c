#!/bin/sh
# Runs a command against a fresh, unlocked gnome-keyring on a private session bus, with its own
# HOME and no display (a store would otherwise wait on a password prompt nobody sees).
# With --service PROGRAM, that program owns the Secret Service's name instead of gnome-keyring.
set -eu
if [ -z "${QUORVEL_IN_KEYRING_BUS:-}" ]; then
  home=$(mktemp -d)
  trap 'rm -rf "$home"' EXIT
  unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
  export HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run"
  mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  QUORVEL_IN_KEYRING_BUS=1 dbus-run-session -- "$0" "$@"
  exit $?
fi

if [ "${1:-}" = --service ]; then
  "$2" &
  keyring=$!
  shift 2
else
  printf pw | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
  keyring=$!
fi
trap 'kill "$keyring" 2>/dev/null || true' EXIT
tries=0
until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ]; then
    echo "the Secret Service did not come up" >&2
    exit 1
  fi
  sleep 0.05
done
"$@"
