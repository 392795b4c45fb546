# The rows of the demo and their table. Sourced by scripts/demo.

declare -a t_reader t_sent t_got t_want
rows_total=0
failures=0

# record_row READER SENT RECEIVED EXPECTED
record_row() {
  t_reader+=("$1"); t_sent+=("$2"); t_got+=("$3"); t_want+=("$4")
  rows_total=$((rows_total + 1))
  [ "$3" = "$4" ] || failures=$((failures + 1))
}

# cell TEXT WIDTH: TEXT padded to WIDTH columns of a terminal (Hangul takes two).
cell() {
  local width
  width=$(printf '%s' "$1" | LC_ALL=C.UTF-8 wc -L)
  printf '%s%*s | ' "$1" $(($2 > width ? $2 - width : 0)) ''
}

# print_line READER SENT RECEIVED EXPECTED [MARK]
print_line() { cell "$1" 12; cell "$2" 26; cell "$3" 30; cell "$4" 30; printf '%s\n' "${5:-}"; }

# print_rows FIRST LAST HEADER...: rows FIRST..LAST with a mark for each.
print_rows() {
  local first=$1 last=$2 i mark
  shift 2
  printf '\n'
  print_line "$@"
  printf '%.0s-' {1..112}; printf '\n'
  for ((i = first; i <= last; i++)); do
    mark="ok"; [ "${t_got[i]}" = "${t_want[i]}" ] || mark="DIFFERS"
    print_line "${t_reader[i]}" "${t_sent[i]}" "${t_got[i]}" "${t_want[i]}" "$mark"
  done
}

print_table() {
  print_rows 0 $((rows_total - 1)) reader sent "gate application received" "expected by the site rules"
}
