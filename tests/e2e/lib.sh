# SPDX-License-Identifier: MIT
# Helpers for end-to-end tests: the program runs in a detached tmux session of
# 80 x 25 on its own socket; keys are sent with send-keys and the screen is
# read with capture-pane.
set -u

E2E_SOCKET_BASE="zel-e2e-$$-$RANDOM"
E2E_STARTS=0
E2E_SOCKET="$E2E_SOCKET_BASE-0"
E2E_SESSION=t
E2E_DIR=$(mktemp -d /tmp/zel-e2e.XXXXXX)
E2E_FAILED=0

e2e_tmux() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

e2e_cleanup() {
  e2e_tmux kill-server 2>/dev/null || true
  chmod -R u+w "$E2E_DIR" 2>/dev/null || true
  rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

# e2e_start DIR CMD...: runs CMD in DIR; after it ends the pane shows the exit
# status and whether the terminal modes came back, and stays open.
e2e_start() {
  local dir=$1
  shift
  local cmd
  printf -v cmd '%q ' "$@"
  # A fresh server each time: reusing a socket while the old server is still
  # going away makes tmux report "server exited unexpectedly".
  e2e_tmux kill-server 2>/dev/null || true
  E2E_STARTS=$((E2E_STARTS + 1))
  E2E_SOCKET="$E2E_SOCKET_BASE-$E2E_STARTS"
  e2e_tmux new-session -d -s "$E2E_SESSION" -x 80 -y 25 \
    "cd $(printf %q "$dir") && LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=${E2E_TERM:-screen} XDG_STATE_HOME=$E2E_DIR/state $cmd; echo \"EXIT=\$?\"; stty -a | tr ' ' '\n' | grep -E '^-?(icanon|echo)\$' | tr '\n' ' '; echo; sleep 600"
  e2e_tmux set-option -t "$E2E_SESSION" status off >/dev/null
}

e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_SESSION"; }
e2e_row() { e2e_screen | sed -n "${1}p" | sed 's/[[:space:]]*$//'; }
e2e_send() { e2e_tmux send-keys -t "$E2E_SESSION" "$@"; }

# e2e_wait TEXT [SECONDS]: waits until TEXT is on the screen.
e2e_wait() {
  local text=$1 limit=${2:-10} i=0
  while [ $i -lt $((limit * 10)) ]; do
    if e2e_screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.1
    i=$((i + 1))
  done
  echo "FAIL: '$text' did not appear within ${limit}s. Screen:" >&2
  e2e_screen >&2
  E2E_FAILED=1
  return 1
}

# e2e_expect_row N TEXT: row N (trailing blanks removed) is exactly TEXT.
e2e_expect_row() {
  local got
  got=$(e2e_row "$1")
  if [ "$got" != "$2" ]; then
    echo "FAIL: row $1 is '$got', expected '$2'" >&2
    E2E_FAILED=1
  fi
}

# until_true CMD: polls CMD for up to 5 seconds.
until_true() {
  local i
  for i in $(seq 50); do
    if eval "$1"; then return 0; fi
    sleep 0.1
  done
  return 1
}

e2e_check() {
  if ! eval "$1"; then
    echo "FAIL: $2" >&2
    E2E_FAILED=1
  fi
}

# e2e_load_module KEYS MENU_TITLE: chooses a module at the module selection,
# passes its loading screen with Enter and waits for the main menu.
e2e_load_module() {
  local keys=$1 title=$2 _
  e2e_send $keys
  for _ in $(seq 50); do
    e2e_screen | grep -qF "$title" && break
    if e2e_screen | grep -qE "Enter  (Jatka|Fortsätt)"; then e2e_send Enter; fi
    sleep 0.2
  done
  e2e_wait "$title"
}

e2e_finish() {
  if [ "$E2E_FAILED" -ne 0 ]; then
    echo "0 passed, 1 failed"
    exit 1
  fi
  echo "1 passed, 0 failed"
  exit 0
}
