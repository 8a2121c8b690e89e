# What the desktop roads share, sourced by each: their arguments and output folder, waiting on a
# condition, the keys, the host on a fresh demo store, the chart, and the sign-on.
#   road_begin <road name> <build folder> <output folder>   sets build, out, work and road
set -euo pipefail

road_begin() {
  road=$1
  [ $# -eq 3 ] || { echo "usage: $road <build folder> <output folder>" >&2; exit 2; }
  build=$(cd "$2" && pwd)
  out=$3
  [ -n "${DISPLAY:-}" ] || { echo "$road: there is no display (run it under on-xvfb)" >&2; exit 2; }
  local tool
  for tool in xdotool import; do
    command -v "$tool" >/dev/null || { echo "$road: $tool is missing (scripts/setup installs it)" >&2; exit 2; }
  done
  rm -rf "$out"
  mkdir -p "$out"
  out=$(cd "$out" && pwd)
  work=$(mktemp -d "${TMPDIR:-/tmp}/zelt-road.XXXXXX")
  host=""
  chart=""
  step=0
  trap road_cleanup EXIT
}

road_cleanup() {
  [ -n "$chart" ] && kill "$chart" 2>/dev/null
  [ -n "$host" ] && kill "$host" 2>/dev/null && wait "$host" 2>/dev/null
  rm -rf "$work"
}

fail() {
  echo "$road: $*" >&2
  import -window root "$out/failed.png" 2>/dev/null || true
  echo "$road: the windows shown:" >&2
  xdotool search --onlyvisible --name . getwindowname %@ >&2 2>/dev/null || true
  echo "$road: the chart's output:" >&2
  tail -n 20 "$out/zelt.log" >&2 || true
  exit 1
}
shot() {
  step=$((step + 1))
  import -window root "$out/$(printf '%02d' "$step")-$1.png"
}
# Waits on a condition, at most 30 seconds.
wait_until() {
  local what=$1
  shift
  local deadline=$((SECONDS + 30))
  until "$@"; do
    ((SECONDS < deadline)) || fail "timed out waiting for $what"
    kill -0 "$chart" 2>/dev/null || fail "the chart ended while waiting for $what"
    sleep 0.05
  done
}
# Whether a condition holds within two seconds.
wait_briefly() {
  local deadline=$((SECONDS + 2))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}
focused_is() { [[ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" =~ $1 ]]; }
shown() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
not_shown() { ! shown "$1"; }
keys() { xdotool key --clearmodifiers --delay 40 "$@"; }
type_text() { xdotool type --clearmodifiers --delay 40 "$1"; }
# The number of the host's log lines that match a pattern has grown past a count taken before.
log_grew() { (($(grep -c "$1" "$out/host.log") > $2)); }
log_count() { grep -c "$1" "$out/host.log" || true; }
# Whether the main window ($main_id) looks different from the picture taken of it before
# ($work/before.png).
window_moved() {
  import -window "$main_id" "$work/now.png"
  ! compare -metric AE "$work/before.png" "$work/now.png" null: 2>/dev/null
}
# The width and height of a window.
# The first shown window of that name. The search is tried again when it fails: a window closing
# while xdotool walks the windows ends it with an X error.
window_of() {
  local id deadline=$((SECONDS + 30))
  until id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [[ -n "$id" ]]; do
    ((SECONDS < deadline)) || fail "no window named $1 was shown"
    sleep 0.05
  done
  echo "$id"
}
window_size() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p'; }

# In the release event picker ("Release Orders") three Tabs reach its search box, where the text
# given finds the event; after a screenshot, a click on OK chooses it.
choose_release_event() {
  keys Tab Tab Tab
  type_text "$1"
  shot "$2"
  local id w
  id=$(window_of '^Release Orders$')
  read -r w _ < <(window_size "$id")
  xdotool mousemove --window "$id" $((w - 132)) 135 click 1
}

# The session's order checks ("Order Checks") accepted for orders that need no reason: a click on
# "Accept Order(s)", the second of the buttons along its bottom edge.
accept_order_checks() {
  wait_until "the order checks" focused_is '^Order Checks$'
  shot "$1"
  local id w h
  id=$(window_of '^Order Checks$')
  read -r w h < <(window_size "$id")
  xdotool mousemove --window "$id" 249 $((h - 23)) click 1
  wait_until "the order checks to close" not_shown '^Order Checks$'
}

main_window='^Ostrel ZELT in use by: '

# The host on a fresh demo store, with the options given; it names its port once it listens.
start_host() {
  mkfifo "$work/host.out"
  "$build/devserver/ostrel-devserver" --port 0 --db "$work/demo.db" "$@" >"$work/host.out" 2>"$out/host.log" &
  host=$!
  exec 4<"$work/host.out"
  local line
  read -r -t 30 line <&4 || { cat "$out/host.log" >&2; echo "$road: the host did not start" >&2; exit 1; }
  port=${line##*:}
  [[ "$port" =~ ^[0-9]+$ ]] || { echo "$road: the host said: $line" >&2; exit 1; }
}

start_chart() {
  QT_QPA_PLATFORM=xcb "$build/src/app/zelt" S=127.0.0.1 P="$port" >"$out/zelt.log" 2>&1 &
  chart=$!
}

# Sign on as the demo physician with the keyboard: access code, Tab, verify code, Return. She works
# in two divisions: she chooses the second with the arrow key and Return.
sign_on() {
  wait_until "the sign-on window to have the focus" focused_is '^OSTREL Sign-on$'
  shot signon
  type_text tallis12
  keys Tab
  type_text maren.1201
  shot codes-typed
  keys Return
  wait_until "the division choice to have the focus" focused_is '^Select Division$'
  shot select-division
  keys Down Return
  wait_until "the division to be set" grep -q 'YKS DIVISION SET (literal "610HC")' "$out/host.log"
}

# Leaves with File > Exit: the review of the unsigned work, when it comes, is left with Return
# (its unsigned orders stay unsigned); the chart ends with exit code 0 and signs off.
exit_chart() {
  keys alt+f x
  review_or_end() { focused_is '^Review / Sign Changes$' || ! kill -0 "$chart" 2>/dev/null; }
  local deadline=$((SECONDS + 30))
  until review_or_end; do
    ((SECONDS < deadline)) || fail "the chart did not end after File > Exit"
    sleep 0.05
  done
  focused_is '^Review / Sign Changes$' && keys Return
  chart_ends
}

# The chart ends by itself after the review of File > Exit, with exit code 0 and a sign-off.
chart_ends() {
  # a window left open after the review (a refusal, say) keeps the chart running: fail, not hang
  local deadline=$((SECONDS + 30))
  while kill -0 "$chart" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the chart did not end after the review"
    sleep 0.05
  done
  local status=0
  wait "$chart" || status=$?
  chart=""
  ((status == 0)) || fail "the chart ended with exit code $status"
  grep -q 'signed off (#BYE#)' "$out/host.log" || fail "the host's log shows no sign-off"
}

# Sign on as the demo ward nurse: one division, straight on to the patient selection.
sign_on_nurse() {
  wait_until "the sign-on window to have the focus" focused_is '^OSTREL Sign-on$'
  shot signon
  type_text quiller12
  keys Tab
  type_text jonas.1202
  keys Return
  wait_until "the patient selection to have the focus" focused_is '^Patient Selection$'
}

# The patient by name ($1, DFN $2) from the patient selection: similar names (the first, the one
# typed, is chosen with Down and Return) and record flags (closed with Escape) are passed; the
# cover sheet's two polls end the choice.
choose_patient() {
  local name=$1 dfn=$2
  wait_until "the patient selection to have the focus" focused_is '^Patient Selection$'
  shot patient-selection
  type_text "$name"
  keys Return
  patient_chosen() { focused_is "$main_window|^Similar Patients$|^Patient Record Flags$"; }
  local deadline=$((SECONDS + 30))
  until focused_is "$main_window"; do
    ((SECONDS < deadline)) || fail "the main window never had the focus after choosing the patient"
    wait_until "the patient to be chosen" patient_chosen
    if focused_is '^Similar Patients$'; then
      shot similar-patients
      keys Down Return
      wait_until "the similar patients to close" not_shown '^Similar Patients$'
    elif focused_is '^Patient Record Flags$'; then
      shot record-flags
      keys Escape
      wait_until "the record flags to close" not_shown '^Patient Record Flags$'
    fi
  done
  grep -q "QBWPT SELECT (literal \"$dfn\")" "$out/host.log" || fail "the host was not asked for the record of $name"
  polled_twice() { (($(log_count "QBWCV POLL (literal \"$dfn\"") >= 2)); }
  wait_until "the cover sheet's two polls" polled_twice
  shot main-window
}
