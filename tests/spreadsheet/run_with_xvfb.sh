#!/bin/sh
# Runs a command with a private Xvfb display, waiting until the server
# listens, and stops the server afterwards. -noreset: the first start of an
# office with a new profile exits at once, and a server that resets when its
# last client leaves would refuse the second start.
set -u
n=90
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null' EXIT INT TERM
i=0
while [ ! -e "/tmp/.X11-unix/X$n" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
DISPLAY=":$n" "$@"
