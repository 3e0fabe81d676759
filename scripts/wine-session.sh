# Sourced after wine-env.sh by the scripts that run Windows programs in a prefix.

# Starts an Xvfb display of our own and exports DISPLAY; stop_display ends it.
start_display() {
  local file
  file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$file" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$file" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n 1 "$file")"
  rm -f "$file"
}

stop_display() {
  [ -z "${XVFB_PID:-}" ] || kill "$XVFB_PID" 2>/dev/null || true
}

# Starts Wine's background processes with every stream redirected, so that none of
# them holds a caller's output pipe (or the display, once it goes away).
warm_prefix() {
  wineserver -p >/dev/null 2>&1 || true
  "$WINE" cmd /c exit </dev/null >/dev/null 2>&1 || true
}
