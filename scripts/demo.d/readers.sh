# The three simulated readers (gatebridge-sim on pseudo-terminals linked as com1..com3) and the
# scripted reads. Sourced by scripts/demo ($home, $bin, $gate_pid, the QR codes of site.sh).

reader_names=(- "com1 RF" "com2 mobile" "com3 barcode")
declare -a sim_fd sim_pid

# Each simulator takes its commands from a FIFO and answers in a file, one line per reply.
start_readers() {
  local n fd
  for n in 1 2 3; do
    mkfifo "$home/dev/reader$n.cmd"
    "$bin/tools/gatebridge-sim/gatebridge-sim" --link "$home/dev/com$n" \
      <"$home/dev/reader$n.cmd" >"$home/dev/reader$n.out" 2>>"$home/dev/readers.err" &
    sim_pid[n]=$!
    pids+=("${sim_pid[n]}")
    exec {fd}>"$home/dev/reader$n.cmd"
    sim_fd[n]=$fd
  done
  for n in 1 2 3; do wait_for 10 device_path "$n" >/dev/null; done
}

close_readers() {
  local n
  for n in 1 2 3; do
    [ -n "${sim_fd[n]:-}" ] && exec {sim_fd[n]}>&- 2>/dev/null
  done
  return 0
}

# wait_for SECONDS COMMAND...: true once COMMAND succeeds, false after SECONDS.
wait_for() {
  local limit=$(( $1 * 20 )) i
  shift
  for ((i = 0; i < limit; i++)); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

# The pseudo-terminal reader N is on now (its latest "device" line).
device_path() { grep '^device ' "$home/dev/reader$1.out" | tail -n 1 | cut -d' ' -f2 | grep .; }

# True while gatebridge holds the device open.
holds_open() {
  local fd
  for fd in /proc/"$gate_pid"/fd/*; do
    [ "$(readlink "$fd" 2>/dev/null)" = "$1" ] && return 0
  done
  return 1
}
lets_go() { ! holds_open "$1"; }

wait_ports_open() {
  local n
  for n in 1 2 3; do wait_for 20 holds_open "$(device_path "$n")" || return 1; done
}

# sim N COMMAND: one command to reader N, waited for until it is answered.
sim() {
  local n=$1 before
  before=$(wc -l <"$home/dev/reader$n.out")
  printf '%s\n' "$2" >&"${sim_fd[n]}"
  wait_for 60 replied "$n" "$before" || echo "demo: reader $n did not answer \"$2\"" >&2
}
replied() { [ "$(grep -c -E '^(ok|error)' <(tail -n +"$(($2 + 1))" "$home/dev/reader$1.out"))" -gt 0 ]; }

# Reads whose framing has ended: every channel logs its buffer ("before ... buff") once a read
# is framed (logging mode 9).
framed_reads() {
  local count
  count=$(cat "$home"/gatebridge_*.log 2>/dev/null | grep -c -i -a 'before.*buff' || true)
  echo "${count:-0}"
}
more_framed() { [ "$(framed_reads)" -gt "$1" ]; }

# Lines the gate application received so far (the service's keystrokes, Enter ending a line).
typed_count() { wc -l <"$home/typed.txt"; }
has_typed() { grep -qx -- "$1" "$home/typed.txt"; }

sentinel=0
# row N KIND SENT EXPECTED FRAME: plays one read on reader N and records the row.
#   KIND: read (a framed read), open (no terminator: waits until the read is framed),
#         slow (in chunks of 2 bytes 40 ms apart), replug (pulled out and plugged back first).
# A frame of its own (END<k>) follows every read on the same reader, so what came before it
# is what this read delivered.
row() {
  local n=$1 kind=$2 sent=$3 expected=$4 frame=$5 start framed old
  start=$(typed_count)
  framed=$(framed_reads)
  case $kind in
    slow) sim "$n" "chunk 2"; sim "$n" "gap 40" ;;
    replug)
      old=$(device_path "$n")
      sim "$n" unplug
      wait_for 30 lets_go "$old" || true
      sim "$n" plug
      wait_for 30 holds_open "$(device_path "$n")" || true ;;
  esac
  sim "$n" "send $frame"
  case $kind in
    slow) sim "$n" "chunk 0"; sim "$n" "gap 0" ;;
    open) wait_for 60 more_framed "$framed" || true ;;
  esac
  sentinel=$((sentinel + 1))
  sim "$n" "send <STX> \"END$sentinel\" <ETX>"
  wait_for 30 has_typed "END$sentinel" || true
  record_row "${reader_names[n]}" "$sent" "$(received_since "$start" "END$sentinel")" "$expected"
}

# What was typed after line START up to the sentinel line, lines joined by " / ".
received_since() {
  local got
  got=$(tail -n +"$(($1 + 1))" "$home/typed.txt" | sed "/^$2\$/,\$d" | paste -sd'/' | sed 's#/# / #g')
  printf '%s' "${got:-(nothing)}"
}

# The scripted reads. Expected values are the site rules of 서강 written out by hand:
#   RF (generic rule): framed by CR or ETX; SOH, STX, ETX, NUL, CR, LF removed; the rest typed.
#   mobile: "_SG" after STX is a QR code, valid until characters 19-32, looked up in IDCARD_QR:
#           the PID, "TIME OVER" past its stamp, "INVALID QR" when not issued; a code without
#           its ETX cannot be cut and delivers nothing; a read without the marker is a card,
#           STX removed and cut at its ETX.
#   barcode: framed by ETX (or the poll limit); CR, LF, STX, ETX, NUL removed, blanks trimmed.
play_script() {
  row 1 read   "card 1A2B3C4D"             "1A2B3C4D"   '<STX> "1A2B3C4D" <ETX>'
  row 1 open   "card without terminator"   "5E6F7A8B"   '<STX> "5E6F7A8B"'
  row 1 read   "garbage: NUL SOH NUL ETX"  "(nothing)"  '00 01 00 <ETX>'
  row 1 slow   "card in 2-byte chunks"     "0C0D0E0F"   '<STX> "0C0D0E0F" <ETX>'
  row 1 replug "pulled out, back, card"    "1A2B3C4D"   '<STX> "1A2B3C4D" <ETX>'

  row 2 read   "QR issued to 20231234"     "20231234"   "<STX> \"$qr_valid\" <ETX>"
  row 2 read   "QR expired (20190001)"     "TIME OVER"  "<STX> \"$qr_expired\" <ETX>"
  row 2 read   "QR never issued"           "INVALID QR" "<STX> \"$qr_unknown\" <ETX>"
  row 2 read   "card read, no QR marker"   "20230002"   '<STX> "20230002" <ETX>'
  row 2 open   "QR without terminator"     "(nothing)"  "<STX> \"$qr_valid\""
  row 2 read   "garbage: STX ETX ETX"      "(nothing)"  '<STX> <ETX> <ETX>'
  row 2 slow   "QR in 2-byte chunks"       "20231234"   "<STX> \"$qr_valid\" <ETX>"
  row 2 replug "pulled out, back, QR"      "20231234"   "<STX> \"$qr_valid\" <ETX>"

  row 3 read   "card 20231234 CR LF"       "20231234"   '<STX> " 20231234 " <CR> <LF> <ETX>'
  row 3 open   "card without terminator"   "20235678"   '<STX> "20235678"'
  row 3 read   "garbage: NUL CR LF blank"  "(nothing)"  '00 00 0D 0A 20 <ETX>'
  row 3 slow   "card in 2-byte chunks"     "20239876"   '<STX> "20239876" <ETX>'
  row 3 replug "pulled out, back, card"    "20231234"   '<STX> "20231234" <ETX>'
}

# After the table: reads typed by hand, "N FRAME" (N = 1 RF, 2 mobile, 3 barcode).
hand_reads() {
  cat <<TXT

demo: gatebridge keeps running. Type a read as "N FRAME" (N: 1 RF, 2 mobile, 3 barcode):
demo:   3 20231234                       plain text is sent as <STX> text <ETX>
demo:   2 <STX> "$qr_valid" <ETX>
demo:   1 02 31 32 33 03                 hex bytes, <NAME> control bytes, "ASCII" in quotes
demo: what the gate application receives is shown as it comes; Ctrl-D ends.
TXT
  tail -n 0 -f "$home/typed.txt" | sed -u 's/^/demo: gate application received: /' &
  pids+=($!)
  local n frame
  while read -r n frame; do
    case $n in 1|2|3) ;; *) echo "demo: start with 1, 2 or 3"; continue ;; esac
    [[ $frame == *[\<\"]* ]] || [[ $frame =~ ^([0-9A-Fa-f]{2}[[:space:]]+)+[0-9A-Fa-f]{2}$ ]] || frame="<STX> \"$frame\" <ETX>"
    sim "$n" "send $frame"
    grep -q '^error' <(tail -n 1 "$home/dev/reader$n.out") && tail -n 1 "$home/dev/reader$n.out"
  done
}
