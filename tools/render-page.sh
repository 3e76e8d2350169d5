#!/bin/sh
# Renders an HTML page with headless Chromium to a PNG screenshot, the way the tests
# and docs/report.png do:
#
#   tools/render-page.sh PAGE.html OUT.png [WIDTH HEIGHT]
#
# WIDTH x HEIGHT defaults to 1240 x 1754 (A4 at 150 dpi). Chromium runs with a fresh
# profile that is removed afterwards, without network, and its log goes to
# OUT.png.log. Exit status: 0 rendered; 1 usage; 2 Chromium missing, failed or wrote
# no PNG; 3 the page logged to the console (a script error, for instance; the page has
# no scripts, so any console message is a fault); the console lines are printed.
set -u

if [ $# -ne 2 ] && [ $# -ne 4 ]; then
  echo "usage: $0 PAGE.html OUT.png [WIDTH HEIGHT]" >&2
  exit 1
fi
page=$1
png=$2
width=${3:-1240}
height=${4:-1754}
chromium=${CHROMIUM:-/usr/bin/chromium}

if [ ! -x "$chromium" ]; then
  echo "$0: no Chromium at $chromium" >&2
  exit 2
fi
if [ ! -f "$page" ]; then
  echo "$0: no page at $page" >&2
  exit 1
fi
case $page in
  /*) url="file://$page" ;;
  *) url="file://$(pwd)/$page" ;;
esac

profile=$(mktemp -d "${TMPDIR:-/tmp}/render-page.XXXXXX") || exit 2
trap 'rm -rf "$profile"' EXIT HUP INT TERM
rm -f "$png"
log="$png.log"

timeout 120 "$chromium" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --hide-scrollbars --user-data-dir="$profile" --enable-logging=stderr --v=0 \
  --screenshot="$png" --window-size="$width,$height" "$url" >"$log" 2>&1
status=$?

if [ $status -ne 0 ] || [ ! -s "$png" ]; then
  echo "$0: Chromium failed (status $status) or wrote no PNG; see $log" >&2
  exit 2
fi
if grep -E ':CONSOLE|Uncaught' "$log" >&2; then
  echo "$0: the page logged to the console; see $log" >&2
  exit 3
fi
exit 0
