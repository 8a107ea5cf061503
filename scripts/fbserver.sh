#!/usr/bin/env bash
# Starts or stops a private Firebird 3 server for the tests that need one
# (a refused logon, a remote connection). Usage: fbserver.sh start|stop|env
#   start  sets a fresh SYSDBA password and starts fbguard as user firebird,
#          listening on 127.0.0.1:3050; does nothing when ours already runs
#   stop   stops the server this script started (by its PID)
#   env    prints the variables the tests read (NOLT_FB_SERVER, ...)
# State (PID file, password, a database folder the server may write) lives in
# NOLT_FBSERVER_DIR, by default /tmp/nolt-fbserver. The server uses a lock
# folder of its own, so embedded engines of other tests are not disturbed.
set -euo pipefail

state=${NOLT_FBSERVER_DIR:-/tmp/nolt-fbserver}
pidfile=$state/fbguard.pid      # the guard, found by its unique arguments
serverpid=$state/server.pid     # the server process, written by the guard
security=/var/lib/firebird/3.0/system/security3.fdb
port=3050

sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"

running() {
  [ -s "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null
}

listening() {
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null
}

print_env() {
  echo "NOLT_FB_SERVER=127.0.0.1"
  echo "NOLT_FB_PASSWORD=$(cat "$state/password")"
  echo "NOLT_FB_SERVER_DIR=$state/db"
}

start() {
  if running; then
    return 0
  fi
  if [ ! -x /usr/sbin/fbguard ] || ! command -v isql-fb >/dev/null; then
    echo "fbserver.sh: firebird3.0-server and firebird3.0-utils are not installed" >&2
    return 1
  fi
  # Installing the package may have started the system's service: it holds
  # the port and the security database, so stop it first.
  if pgrep -x fbguard >/dev/null || pgrep -x firebird >/dev/null; then
    $sudo_cmd /etc/init.d/firebird3.0 stop >/dev/null 2>&1 || true
    for _ in $(seq 50); do
      pgrep -x firebird >/dev/null || break
      sleep 0.2
    done
  fi
  $sudo_cmd mkdir -p "$state/db" "$state/lock" "$state/isql-lock"
  $sudo_cmd chown firebird:firebird "$state/lock"
  $sudo_cmd chmod 1777 "$state/db"
  local password
  password=$(head -c 32 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 16)
  # The security database is opened through the embedded engine while the
  # server is down; its own lock folder keeps it apart from everything else.
  printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$password" |
    $sudo_cmd env FIREBIRD_LOCK="$state/isql-lock" isql-fb -q -user SYSDBA "$security" >/dev/null
  $sudo_cmd sh -c "umask 077; printf '%s' '$password' > '$state/password'"
  $sudo_cmd chmod 644 "$state/password"
  $sudo_cmd rm -f "$pidfile" "$serverpid"
  $sudo_cmd touch "$serverpid"
  $sudo_cmd chown firebird:firebird "$serverpid"
  $sudo_cmd env FIREBIRD_LOCK="$state/lock" runuser -u firebird -- \
    /usr/sbin/fbguard -daemon -forever -pidfile "$serverpid"
  # The guard forks into the background; its PID is that of the firebird
  # user's fbguard started with our PID file.
  local guard=""
  for _ in $(seq 100); do
    guard=$(pgrep -u firebird -x fbguard -a | awk -v f="$serverpid" '$0 ~ f {print $1; exit}')
    if [ -n "$guard" ] && listening; then
      $sudo_cmd sh -c "echo $guard > '$pidfile'"
      return 0
    fi
    sleep 0.1
  done
  echo "fbserver.sh: the server did not start listening on 127.0.0.1:$port" >&2
  stop || true
  return 1
}

stop_pid() {
  local pid=$1
  kill -0 "$pid" 2>/dev/null || return 0
  $sudo_cmd kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  $sudo_cmd kill -KILL "$pid" 2>/dev/null || true
}

stop() {
  if ! running; then
    $sudo_cmd rm -f "$pidfile"
    return 0
  fi
  local pid
  pid=$(cat "$pidfile")
  # The guard first, so that it does not restart the server; then the server.
  stop_pid "$pid"
  [ -s "$serverpid" ] && stop_pid "$(cat "$serverpid")"
  $sudo_cmd rm -f "$pidfile" "$serverpid"
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  env) print_env ;;
  *) echo "usage: $0 start|stop|env" >&2; exit 2 ;;
esac
