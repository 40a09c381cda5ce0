#!/usr/bin/env bash
# Starts the program under xvfb-run in a fresh user profile, waits until its main window has been
# shown (the action log's stage 20 entry), then ends it. $1 is the program.
set -euo pipefail
program=$1
if [ "${2:-}" != inside ]; then
  profile=$(mktemp -d)
  trap 'rm -rf "$profile"' EXIT
  export HOME=$profile XDG_CONFIG_HOME=$profile/config XDG_DATA_HOME=$profile/data
  export XDG_CACHE_HOME=$profile/cache XDG_RUNTIME_DIR=$profile/runtime
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  unset QT_QPA_PLATFORM
  xvfb-run -a "$0" "$program" inside
  exit
fi
# Inside the virtual display: the program runs until its window is up, then it is ended.
log=$XDG_DATA_HOME/Varelo/data/vrlo_actionlog.txt
"$program" >"$HOME/output.txt" 2>&1 &
pid=$!
for _ in $(seq 1 150); do
  if grep -q '\[######20\] Activating GUI' "$log" 2>/dev/null; then
    kill -TERM "$pid"
    wait "$pid" || true
    echo "main window shown"
    exit 0
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
kill -TERM "$pid" 2>/dev/null || true
echo "the main window was not shown"
cat "$HOME/output.txt" "$log" 2>/dev/null || true
exit 1
