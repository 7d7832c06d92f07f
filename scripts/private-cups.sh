#!/usr/bin/env bash
# A CUPS daemon of the tests' own, with one PDF queue (TallyleafPDF, the default).
#
#   scripts/private-cups.sh start DIR    start it; clients reach it with CUPS_SERVER=DIR/cups.sock
#   scripts/private-cups.sh stop DIR     stop it
#
# Everything lives under DIR: configuration, spool, cache, logs, and the printed PDFs in DIR/pdf.
# It listens on the unix socket DIR/cups.sock only, so runs in other folders never meet, and it
# leaves the machine's /etc/cups and any running system daemon alone.
#
# The queue keeps the PDF that the CUPS filters make of a job, as the cups-pdf printer driver
# would, but without cups-pdf's detour through PostScript: that detour turns the text of
# LibreOffice's and Qt's pages into unmapped glyphs, so pdftotext could not read them back. A
# backend of our own (in a private ServerBin) moves each job's PDF into DIR/pdf as
# <title>-job_<id>.pdf, renamed into place only when complete.
set -euo pipefail

readonly queue=TallyleafPDF

fail() {
  echo "private-cups: $*" >&2
  exit 1
}

usage() {
  echo "usage: $0 start|stop DIR" >&2
  exit 2
}

[ $# -eq 2 ] || usage
action=$1
case $action in start | stop) ;; *) usage ;; esac
if [ "$action" = stop ] && [ ! -d "$2" ]; then
  exit 0
fi
mkdir -p "$2"
dir=$(cd "$2" && pwd -P)

pid_file=$dir/cupsd.pid
socket=$dir/cups.sock

# The cupsd processes serving this folder: any started with its configuration, which also finds
# one whose pid file an aborted run lost. A recorded pid alone could have been reused meanwhile.
daemon_pids() {
  local proc
  for proc in /proc/[0-9]*; do
    if grep -qsaF -- "$dir/etc/cupsd.conf" "$proc/cmdline"; then
      echo "${proc#/proc/}"
    fi
  done
}

# Alive and not merely waiting to be reaped.
is_running() {
  local state
  state=$(sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1) || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}

stop_daemon() {
  local pid
  for pid in $(daemon_pids); do
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 100); do
      is_running "$pid" || break
      sleep 0.1
    done
    if is_running "$pid"; then
      kill -9 "$pid" 2>/dev/null || true
    fi
  done
  rm -f "$pid_file"
}

find_server_bin() {
  local candidate
  for candidate in /usr/lib/cups /usr/libexec/cups; do
    if [ -d "$candidate/filter" ]; then
      echo "$candidate"
      return 0
    fi
  done
  return 1
}

write_backend() {
  # Runs as root (mode 0700) with the job's PDF on stdin or in $6; DEVICE_URI names the folder.
  cat >"$1" <<'EOF'
#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'file tallyleaf-pdf "Unknown" "Tallyleaf test PDF queue"'
  exit 0
fi
folder=${DEVICE_URI#tallyleaf-pdf:}
title=$(printf '%s' "$3" | tr '/[:cntrl:]' '__')
[ -n "$title" ] || title=untitled
partial="$folder/.job_$1.partial"
if [ -n "$6" ]; then cat "$6" >"$partial"; else cat >"$partial"; fi || exit 1
chmod 644 "$partial"
mv "$partial" "$folder/$title-job_$1.pdf" || exit 1
exit 0
EOF
  chmod 700 "$1"
}

write_ppd() {
  # A printer that takes PDF: the filters hand the backend application/pdf as is.
  cat >"$1" <<'EOF'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "TLPDF.PPD"
*Manufacturer: "Tallyleaf"
*Product: "(Tallyleaf PDF)"
*ModelName: "Tallyleaf test PDF queue"
*ShortNickName: "Tallyleaf test PDF queue"
*NickName: "Tallyleaf test PDF queue"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "100"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize B5/B5 (JIS): "<</PageSize[516 729]>>setpagedevice"
*PageSize Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion B5/B5 (JIS): "<</PageSize[516 729]>>setpagedevice"
*PageRegion Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*ImageableArea B5/B5 (JIS): "0 0 516 729"
*ImageableArea Letter/Letter: "0 0 612 792"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension B5/B5 (JIS): "516 729"
*PaperDimension Letter/Letter: "612 792"
EOF
}

start_daemon() {
  local cupsd lpadmin_tool lpstat_tool server_bin
  cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
  [ -x "$cupsd" ] || fail "cupsd not found; install the Debian package cups"
  lpadmin_tool=$(command -v lpadmin || echo /usr/sbin/lpadmin)
  [ -x "$lpadmin_tool" ] || fail "lpadmin not found; install the Debian package cups-client"
  lpstat_tool=$(command -v lpstat) || fail "lpstat not found; install the Debian package cups-client"
  server_bin=$(find_server_bin) || fail "the CUPS filters are missing; install the Debian package cups"
  [ "$(id -u)" -eq 0 ] || fail "must run as root: only a root cupsd runs the queue's backend as root"
  # sun_path holds 108 bytes.
  [ ${#socket} -lt 100 ] || fail "socket path too long for a unix socket: $socket"

  # A folder left by an aborted run: end its daemon and start from nothing.
  stop_daemon
  rm -rf "$dir/etc" "$dir/bin" "$dir/spool" "$dir/cache" "$dir/state" "$dir/log" "$dir/pdf" \
    "$socket"
  mkdir -p "$dir/etc/ppd" "$dir/etc/ssl" "$dir/bin/backend" "$dir/spool/tmp" "$dir/cache" \
    "$dir/state" "$dir/log" "$dir/pdf"
  # cupsd runs filters as lp, which must reach the spool below DIR; it refuses programs in
  # folders that others may write to.
  chmod 755 "$dir" "$dir/bin" "$dir/bin/backend"

  # The system's filters and helpers, and our backend alone.
  local part
  for part in filter daemon cgi-bin monitor notifier driver; do
    if [ -e "$server_bin/$part" ]; then
      ln -s "$server_bin/$part" "$dir/bin/$part"
    fi
  done
  write_backend "$dir/bin/backend/tallyleaf-pdf"
  write_ppd "$dir/tallyleaf-pdf.ppd"

  cat >"$dir/etc/cups-files.conf" <<EOF
ServerRoot $dir/etc
ServerBin $dir/bin
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
SystemGroup root
FileDevice No
EOF

  cat >"$dir/etc/cupsd.conf" <<EOF
Listen $socket
LogLevel warn
Printcap $dir/state/printcap
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
DefaultShared No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
EOF

  # Detached from the caller's terminal and pipes, so that CTest does not wait on it.
  setsid "$cupsd" -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
    </dev/null >"$dir/log/cupsd.out" 2>&1 &
  echo $! >"$pid_file"

  export CUPS_SERVER=$socket
  local ready=no
  for _ in $(seq 100); do
    if "$lpstat_tool" -r 2>/dev/null | grep -q "is running"; then
      ready=yes
      break
    fi
    kill -0 "$(cat "$pid_file")" 2>/dev/null || break
    sleep 0.1
  done
  if [ $ready != yes ]; then
    cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
    stop_daemon
    fail "cupsd did not come up on $socket"
  fi

  if ! "$lpadmin_tool" -p "$queue" -E -v "tallyleaf-pdf:$dir/pdf" -P "$dir/tallyleaf-pdf.ppd" \
    2>"$dir/log/lpadmin.out"; then
    cat "$dir/log/lpadmin.out" >&2
    stop_daemon
    fail "could not create the queue $queue"
  fi
  "$lpadmin_tool" -d "$queue" || {
    stop_daemon
    fail "could not make $queue the default"
  }
  echo "private-cups: cupsd $(cat "$pid_file") on $socket, PDFs in $dir/pdf"
}

case $action in
  start) start_daemon ;;
  stop)
    stop_daemon
    rm -f "$socket"
    ;;
esac
