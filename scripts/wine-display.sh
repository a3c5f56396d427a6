#!/bin/sh
# A private X display for the Windows programs under Wine: Xvfb on a free
# display number with the openbox window manager, as a user's desktop has
# one. Usage: wine-display.sh start|stop STATE-DIR
#   start  starts both and writes the display's name to STATE-DIR/display
#   stop   ends the ones started there
set -eu
action=$1
state=$2
mkdir -p "$state"

stop() {
    for name in openbox xvfb; do
        if [ -f "$state/$name.pid" ]; then
            kill "$(cat "$state/$name.pid")" 2>/dev/null || true
            rm -f "$state/$name.pid"
        fi
    done
    rm -f "$state/display"
}

case $action in
stop)
    stop
    ;;
start)
    stop
    # Xvfb picks a free display number itself and writes it to the pipe.
    fifo="$state/displayfd"
    rm -f "$fifo"
    mkfifo "$fifo"
    setsid Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 \
        3>"$fifo" </dev/null >/dev/null 2>&1 &
    echo $! >"$state/xvfb.pid"
    number=$(head -n 1 "$fifo")
    rm -f "$fifo"
    display=":$number"
    DISPLAY=$display setsid openbox --sm-disable </dev/null >/dev/null 2>&1 &
    echo $! >"$state/openbox.pid"
    # Openbox publishes the work area once it manages the screen.
    for _ in $(seq 100); do
        DISPLAY=$display xprop -root _NET_WORKAREA 2>/dev/null | grep -q '=' && break
        sleep 0.1
    done
    echo "$display" >"$state/display"
    ;;
*)
    echo "usage: $0 start|stop STATE-DIR" >&2
    exit 2
    ;;
esac
