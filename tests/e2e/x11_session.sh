# Sourced by the end-to-end scripts that start an X server and the game: a
# scratch folder, the processes killed at the end (the X server $xpid, the
# game $gpid, a helper $tpid; set each as it starts, empty once it ended),
# and two helpers.
work=$(mktemp -d)
xpid="" gpid="" tpid=""
cleanup() {
  for p in $tpid $gpid $xpid; do kill -KILL "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -s "$work/err" ] && sed 's/^/  game: /' "$work/err"; exit 1; }

# Waits up to $2 tenths of a second for the command $1 to succeed.
wait_for() {
  local i
  for ((i = 0; i < $2; i++)); do eval "$1" && return 0; sleep 0.1; done
  return 1
}
