#!/usr/bin/env bash
# The desktop host under Xvfb: the window appears with its icon, the page loads, a command
# round-trips, a plugin command outside the grants is refused, a second start's deep link reaches
# the page, a link on the first start's command line reaches it too, the installed desktop entry
# makes the system hand quorvel:// links to the window, the first save dialog opens in the
# Documents folder and the next in the folder the last one chose, and a garbage database (once
# its dialog is closed, which a later start meanwhile leaves alone), an unknown option or a
# missing display ends the start with status 101.
#
# The development build signs in and buys credits through the fake services.
#
#     desktop_test.sh <build/quorvel> <page_probe.js> <build/quorvel-dev>
# Run by ctest inside dbus-run-session and xvfb-run (tests/CMakeLists.txt).
set -euo pipefail
app=$1
probe=$2
dev=$3
work=$(mktemp -d)
pid=""
cleanup() {
  local status=$?
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  # The web view's helper processes may still be writing their caches for a moment after the
  # program has gone; the outcome of the test is already decided.
  for _ in 1 2 3 4 5; do
    rm -rf "$work" 2>/dev/null && break
    sleep 0.5
  done
  exit "$status"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for log in "$work"/*.log; do echo "--- $log"; cat "$log"; done
  exit 1
}

# Waits until the log holds the line (fixed text), at most 60 s.
wait_for() {
  local log=$1 text=$2
  for _ in $(seq 600); do
    grep -qF -- "$text" "$log" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "no '$text' in $log"
}

# A fresh home for each start of the program.
use_home() {
  export HOME=$work/$1 XDG_DATA_HOME=$work/$1/data XDG_CACHE_HOME=$work/$1/cache
  export XDG_CONFIG_HOME=$work/$1/config
  mkdir -p "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME"
}
stop_app() {
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
}

# The window's icon (_NET_WM_ICON: width, height, then one ARGB number a pixel) is the
# application's 32 px icon: a transparent corner, the violet tile, the white nib.
check_window_icon() {
  local -a icon
  mapfile -t icon < <(xprop -id "$1" -notype -f _NET_WM_ICON 32c _NET_WM_ICON |
    sed 's/^[^=]*= *//' | tr -d ' ' | tr ',' '\n')
  [ "${icon[0]:-}" = 32 ] && [ "${icon[1]:-}" = 32 ] ||
    fail "no 32 x 32 window icon: ${icon[*]:0:2}"
  pixel() { echo "${icon[2 + $2 * 32 + $1]}"; }
  (($(pixel 0 0) >> 24 == 0)) || fail "the icon's corner is not transparent"
  local tile
  tile=$(pixel 4 16)
  ((tile >> 24 == 255 && (tile & 255) > (tile >> 16 & 255) &&
    (tile >> 16 & 255) > (tile >> 8 & 255))) || fail "the icon's tile is not violet: $tile"
  (($(pixel 16 21) == 0xffffffff)) || fail "the icon's nib is not white"
}

echo "window, page, round trip, refusals, deep link from a second start"
use_home first
QUORVEL_TEST_SCRIPT=$probe "$app" 2>"$work/first.log" &
pid=$!
wait_for "$work/first.log" 'page: loaded quorvel-app://localhost/index.html'
wait_for "$work/first.log" 'page: command {'
wait_for "$work/first.log" \
  'page: refused {"ok":false,"error":"Command plugin:fs|read not allowed by ACL"}'
wait_for "$work/first.log" 'page: listening payment-cancel {"ok":true,"value":'
wait_for "$work/first.log" 'page: still at quorvel-app://localhost/index.html'
window=$(xwininfo -root -tree | awk '/"Quorvel": \("quorvel"/ {print $1; exit}')
[ -n "$window" ] || fail "no window titled Quorvel"
check_window_icon "$window"
"$app" "quorvel://payment-success" 2>"$work/second.log" || fail "the second start failed"
wait_for "$work/first.log" 'page: event payment-success null'

echo "quorvel:// through the installed desktop entry"
"$(dirname "$0")/../../scripts/install-desktop-entry" "$app" >/dev/null
gio open "quorvel://payment-cancel" || fail "gio cannot open quorvel:// links"
wait_for "$work/first.log" 'page: event payment-cancel null'
[ -d "$XDG_DATA_HOME/com.quorvel.desktop/webview/data" ] || fail "no website data folder"
stop_app

echo "deep link on the first start's command line"
use_home link
QUORVEL_TEST_SCRIPT=$probe "$app" "quorvel://payment-success?session=1" 2>"$work/link.log" &
pid=$!
wait_for "$work/link.log" 'page: event payment-success null'
stop_app

echo "development build: sign-in and checkout through the fake services"
use_home dev
cat "$probe" "$(dirname "$0")/fake_services_probe.js" >"$work/dev_probe.js"
# A sign-in listener port of its own, so a test run beside this one never meets it on 9742.
port=$(node -e 'const s = require("net").createServer().listen(0, "127.0.0.1", () => {
  console.log(s.address().port);
  s.close();
});')
QUORVEL_TEST_SCRIPT=$work/dev_probe.js "$dev" --loopback-port "$port" 2>"$work/dev.log" &
pid=$!
wait_for "$work/dev.log" 'page: signed in'
wait_for "$work/dev.log" 'page: event payment-success null'
stop_app

echo "save dialogs: the Documents folder first, then the folder of the last save"
use_home saves
# A Documents folder by another name: the XDG user folder is read, not guessed. The program is
# started from a folder of its own, where a dialog must not open.
mkdir -p "$HOME/Schreiben" "$work/elsewhere/Reports" "$work/started-here"
echo 'XDG_DOCUMENTS_DIR="$HOME/Schreiben"' >"$XDG_CONFIG_HOME/user-dirs.dirs"
cat "$probe" "$(dirname "$0")/save_dialog_probe.js" >"$work/save_probe.js"
(cd "$work/started-here" && QUORVEL_TEST_SCRIPT=$work/save_probe.js exec "$app") 2>"$work/saves.log" &
pid=$!
# Answers the next save dialog: Return, after typing a path into its name field when given.
answer_save_dialog() {
  local dialog=""
  for _ in $(seq 300); do
    dialog=$(xdotool search --onlyvisible --name '^Save$' 2>/dev/null | head -1 || true)
    [ -n "$dialog" ] && break
    sleep 0.2
  done
  [ -n "$dialog" ] || fail "no save dialog"
  sleep 0.5
  xdotool windowfocus --sync "$dialog"
  if [ $# -gt 0 ]; then
    xdotool key --window "$dialog" ctrl+a
    xdotool type --window "$dialog" --delay 20 "$1"
    sleep 0.5
  fi
  xdotool key --window "$dialog" Return
}
name="Harbour – Standard Analysis.pdf"
answer_save_dialog
wait_for "$work/saves.log" "page: saved 1 {\"ok\":true,\"value\":\"$HOME/Schreiben/$name\"}"
answer_save_dialog "$work/elsewhere/Reports/Harbour.pdf"
wait_for "$work/saves.log" "page: saved 2 {\"ok\":true,\"value\":\"$work/elsewhere/Reports/Harbour.pdf\"}"
answer_save_dialog
wait_for "$work/saves.log" "page: saved 3 {\"ok\":true,\"value\":\"$work/elsewhere/Reports/$name\"}"
stop_app

echo "garbage database"
use_home garbage
mkdir -p "$XDG_DATA_HOME/com.quorvel.desktop"
head -c 8192 /dev/zero | tr '\0' 'g' >"$XDG_DATA_HOME/com.quorvel.desktop/quorvel.db"
timeout 60 "$app" 2>"$work/garbage.log" &
pid=$!
# The reason waits in a dialog until the writer closes it; only then does the program end.
wait_for "$work/garbage.log" "Failed to setup app"
# Meanwhile a later start, plain or with a link, shows nothing beside the dialog.
shown_windows() { xdotool search --onlyvisible --name '^Quorvel$' 2>/dev/null | sort || true; }
dialog=""
for _ in $(seq 300); do
  dialog=$(shown_windows)
  [ -n "$dialog" ] && break
  sleep 0.2
done
[ "$(echo "$dialog" | wc -l)" -eq 1 ] || fail "not one dialog but: $dialog"
"$app" 2>"$work/garbage-second.log" || fail "a second start during the dialog failed"
"$app" "quorvel://payment-success" 2>>"$work/garbage-second.log" ||
  fail "a second start with a link during the dialog failed"
sleep 2
[ "$(shown_windows)" = "$dialog" ] || fail "a second start during the dialog showed $(shown_windows)"
for _ in $(seq 300); do
  kill -0 "$pid" 2>/dev/null || break
  for window in $(xdotool search --onlyvisible --name '^Quorvel$' 2>/dev/null); do
    xdotool windowfocus "$window" key Escape 2>/dev/null || true
  done
  sleep 0.2
done
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 101 ] || fail "status $status instead of 101"
grep -qxF "Failed to setup app: error encountered during setup hook: file is not a database" \
  "$work/garbage.log" || fail "no setup failure line"

echo "unknown option"
status=0
timeout 60 "$app" --no-such-option 2>"$work/option.log" || status=$?
[ "$status" -eq 101 ] || fail "status $status instead of 101 for an unknown option"
grep -qF "error while running the application:" "$work/option.log" || fail "no failure line"

echo "no display"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$app" 2>"$work/nodisplay.log" || status=$?
[ "$status" -eq 101 ] || fail "status $status instead of 101 without a display"
echo "ok"
