# The three simulated readers (gatebridge-sim on pseudo-terminals linked as com1..com3) and the
# scripted reads. Sourced by scripts/demo ($home, $bin, $gate_pid, the QR codes of site.sh).

reader_names=(- RF mobile barcode)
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

# What the gate application received so far: gatebridge-receiver's lines
# "dwData=N cbData=N text=TEXT", shown as the locker answer "N|TEXT" they carry.
received() { sed -E 's/^dwData=([0-9]+) cbData=[0-9]+ text=/\1|/' "$home/received.txt"; }
received_count() { wc -l <"$home/received.txt"; }
has_received() { received | grep -qF -- "|$1^"; }

# Each reader's closing read for the ID END<k>: it reaches the gate as "2|END<k>^미등록".
sentinel_frame() {
  case $1 in
    1) printf '<STX> "00000%s01" <ETX>' "$2" ;;
    2) printf '"%s0" <ETX>' "$2" ;;
    3) printf '<STX> "%s01" <ETX>' "$2" ;;
  esac
}

sentinel=0
# row N KIND SENT EXPECTED FRAME: plays one read on reader N and records the row.
#   KIND: read (sent as it is), slow (in chunks of 2 bytes 40 ms apart),
#         replug (the reader is pulled out and plugged back first).
# Once the read is framed a closing read of its own (END<k>) follows on the same reader, so
# what reached the gate before it is what this read delivered.
row() {
  local n=$1 kind=$2 sent=$3 expected=$4 frame=$5 start framed old id
  start=$(received_count)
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
  [ "$kind" = slow ] && { sim "$n" "chunk 0"; sim "$n" "gap 0"; }
  wait_for 60 more_framed "$framed" || true
  sentinel=$((sentinel + 1))
  id=$(printf 'END%05d' "$sentinel")
  sim "$n" "send $(sentinel_frame "$n" "$id")"
  wait_for 30 has_received "$id" || true
  record_row "${reader_names[n]}" "$sent" "$(received_since "$start" "$id")" "$expected"
}

# What reached the gate after line START up to the closing read ID, joined by " / ".
received_since() {
  local got
  got=$(received | tail -n +"$(($1 + 1))" | awk -v end="|$2^" 'index($0, end) { exit } { print }' \
    | paste -sd'/' | sed 's#/# / #g')
  printf '%s' "${got:-(nothing)}"
}

# The scripted reads. Expected values are the rules of dida written out by hand; each read
# that names a user goes through the user checks (settings in site.sh):
#   not found: "2|<ID as read>^미등록"; card issue below the current count: "^구카드";
#   patron type 40: "^출입불가"; expiry date past: "^만료"; block code L: "^정지";
#   else "1|<ID>".
#   RF: framed by CR or ETX; the text before ETX gives the ID (8 characters from the 7th,
#       after STX and a 5-character header) and the issue (its last 2); no ETX: an error,
#       nothing delivered. A read without an ID is looked up as the empty ID.
#   mobile: the code and CR, no ETX, so a read ends after 3000 empty polls (about 3 s);
#       "MM" at characters 2-3 is a QR: its stamp (the 14 before the last 5) within
#       MOBILE_CHECK (600 s) of now, else "2|<ID in the code>^Mobile Time Exceed"; then the QR
#       table gives the user ID ("INVALID DATA" when the code was never issued), issue 99.
#   barcode: framed by ETX; CR, LF, STX, ETX, NUL removed, blanks trimmed; the ID and its
#       2-digit issue (a card), or a QR code ("MM" at characters 2-3) as on the mobile reader;
#       a read that is empty once cleaned is an error, nothing delivered.
play_script() {
  row 1 read   "card 20231234, issue 01"    "1|20231234"          '<STX> "000002023123401" <ETX>'
  row 1 read   "card of a blocked user"     "2|20230002^정지"     '<STX> "000002023000201" <ETX>'
  row 1 read   "replaced card (01 of 02)"   "2|20220777^구카드"   '<STX> "000002022077701" <ETX>'
  row 1 read   "card without terminator"    "(nothing)"           '<STX> "000002023123401"'
  row 1 read   "garbage: NUL SOH NUL ETX"   "2|^미등록"           '00 01 00 <ETX>'
  row 1 slow   "card in 2-byte chunks"      "1|20231234"          '<STX> "000002023123401" <ETX>'
  row 1 replug "pulled out, back, card"     "1|20231234"          '<STX> "000002023123401" <ETX>'

  row 2 read   "QR issued to 20231234"      "1|20231234"          "\"$qr_valid\" <CR>"
  row 2 read   "QR of an expired user"      "2|20190001^만료"     "\"$qr_expired_user\" <CR>"
  row 2 read   "QR of patron type 40"       "2|20230040^출입불가" "\"$qr_refused_type\" <CR>"
  row 2 read   "QR issued an hour ago"      "2|20231234^Mobile Time Exceed" "\"$qr_too_old\" <CR>"
  row 2 read   "QR never issued"            "2|INVALID DATA^미등록" "\"$qr_unknown\" <CR>"
  row 2 read   "garbage: CR LF ETX"         "(nothing)"           '<CR> <LF> <ETX>'
  row 2 slow   "QR in 2-byte chunks"        "1|20231234"          "\"$qr_valid\" <CR>"
  row 2 replug "pulled out, back, QR"       "1|20231234"          "\"$qr_valid\" <CR>"

  row 3 read   "card 20231234 01 CR LF"     "1|20231234"          '<STX> " 2023123401 " <CR> <LF> <ETX>'
  row 3 read   "card of an expired user"    "2|20190001^만료"     '<STX> "2019000101" <ETX>'
  row 3 read   "card of no user"            "2|20239999^미등록"   '<STX> "2023999901" <ETX>'
  row 3 read   "QR issued to 20231234"      "1|20231234"          "<STX> \"$qr_valid\" <ETX>"
  row 3 read   "card without terminator"    "1|20231234"          '<STX> "2023123401"'
  row 3 read   "garbage: NUL CR LF blank"   "(nothing)"           '00 00 0D 0A 20 <ETX>'
  row 3 slow   "card 20220777 02, chunks"   "1|20220777"          '<STX> "2022077702" <ETX>'
  row 3 replug "pulled out, back, card"     "1|20231234"          '<STX> "2023123401" <ETX>'
}

# hand_frame N TEXT: the frame for a read typed by hand. Digits alone are a user ID: on the RF
# reader and the barcode reader a card of issue 01 (or the issue given after a blank), on the
# mobile reader a QR code issued now (added to the QR table). Anything else is a frame as
# gatebridge-sim reads it.
hand_frame() {
  local n=$1 text=$2 code
  if [[ $text =~ ^([0-9]{1,12})([[:space:]]+([0-9]{2}))?$ ]]; then
    local id=${BASH_REMATCH[1]} issue=${BASH_REMATCH[3]:-01}
    case $n in
      1) printf '<STX> "00000%s%s" <ETX>' "$id" "$issue" ;;
      2) code=$(qr_code "$id" now); add_qr "$code" "$id"; printf '"%s" <CR>' "$code" ;;
      3) printf '<STX> "%s%s" <ETX>' "$id" "$issue" ;;
    esac
  else
    printf '%s' "$text"
  fi
}

# After the table: reads typed by hand, "N TEXT" (N = 1 RF, 2 mobile, 3 barcode), until the end
# of the input (Ctrl-D). What the gate application receives is shown as it comes.
hand_reads() {
  cat <<TXT

demo: gatebridge keeps running. Type a read as "N TEXT" (N: 1 RF, 2 mobile, 3 barcode):
demo:   1 20230002                  a card of that user, issue 01 ("1 20220777 02":
demo:                               issue 02)
demo:   2 20230040                  a QR code issued to that user now
demo:   3 <STX> "2023123401" <ETX>  any frame: hex bytes, <NAME> control bytes, "ASCII"
demo: users: 20231234 valid, 20230002 blocked, 20190001 expired, 20230040 patron
demo:   type 40, 20220777 card issue 02; any other ID is not a user. Ctrl-D ends.
TXT
  tail -n 0 -f "$home/received.txt" \
    | sed -u -E 's/^dwData=([0-9]+) cbData=[0-9]+ text=/demo: gate application received: \1|/' &
  pids+=($!)
  local n text
  while read -r n text; do
    case $n in 1|2|3) ;; *) echo "demo: start with 1, 2 or 3"; continue ;; esac
    sim "$n" "send $(hand_frame "$n" "$text")"
    if grep -q '^error' <(tail -n 1 "$home/dev/reader$n.out"); then
      tail -n 1 "$home/dev/reader$n.out"
    fi
  done
  return 0
}
