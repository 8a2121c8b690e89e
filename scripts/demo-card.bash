# The demo card for smart-card signing, sourced by run-demo and the desktop roads: a SoftHSM2
# token with the physician's certificate, its CA and revocation list, made in a folder of the
# caller's, and the CA's OCSP responder (openssl) on a free loopback port. The chart reads where
# they are from the machine settings of the settings folder given, so the card never touches the
# user's own settings (the card's output and the responder's log go beside the card folder).
#   demo_card_start <build folder> <card folder> <settings folder>
# On success it exports SOFTHSM2_CONF and ZELT_REGISTRY_DIR and sets demo_card_pin and
# demo_card_responder (the responder's process id); on failure it returns 1 with the reason in
# demo_card_error and leaves the environment as it was. demo_card_stop ends the responder.

demo_card_free_port() {
  local candidate
  for candidate in $(seq 9280 9380); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
      echo "$candidate"
      return 0
    fi
  done
  return 1
}

demo_card_start() {
  local build=$1 card=$2 settings=$3 port
  demo_card_pin=""
  demo_card_responder=""
  demo_card_error=""
  local tool
  for tool in openssl softhsm2-util; do
    if ! command -v "$tool" >/dev/null; then
      demo_card_error="$tool is missing (scripts/setup installs it)"
      return 1
    fi
  done
  if ! port=$(demo_card_free_port); then
    demo_card_error="no free port for the OCSP responder in 9280-9380"
    return 1
  fi
  mkdir -p "$settings"
  local previous=${ZELT_REGISTRY_DIR-}
  local had_previous=${ZELT_REGISTRY_DIR+set}
  export ZELT_REGISTRY_DIR=$settings
  if ! "$build/tests/platform/crypto/zelt-demo-token" "$card" "$port" >"$card.out" 2>&1; then
    demo_card_error=$(tail -n 1 "$card.out")
    if [ -n "$had_previous" ]; then export ZELT_REGISTRY_DIR=$previous; else unset ZELT_REGISTRY_DIR; fi
    return 1
  fi
  demo_card_pin=$(sed -n 's/^PIN: //p' "$card.out")
  export SOFTHSM2_CONF="$card/softhsm2.conf"
  local responder_args
  mapfile -t responder_args <"$card/responder.args"
  "${responder_args[@]}" >"$card-responder.log" 2>&1 &
  demo_card_responder=$!
}

demo_card_stop() {
  if [ -n "${demo_card_responder:-}" ] && kill -0 "$demo_card_responder" 2>/dev/null; then
    kill -TERM "$demo_card_responder" 2>/dev/null || true
    wait "$demo_card_responder" 2>/dev/null || true
  fi
  demo_card_responder=""
}
