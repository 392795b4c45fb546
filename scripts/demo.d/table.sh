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

# print_line READER SENT RECEIVED [MARK]: one row in 80 columns.
print_line() { cell "$1" 7; cell "$2" 24; cell "$3" 29; printf '%s\n' "${4:-}"; }

# print_rows FIRST LAST: rows FIRST..LAST with a mark for each; a row that differs from what
# the site's rules say is followed by what they say.
print_rows() {
  local first=$1 last=$2 i
  printf '\n'
  print_line reader sent "gate application received"
  printf '%.0s-' {1..79}; printf '\n'
  for ((i = first; i <= last; i++)); do
    if [ "${t_got[i]}" = "${t_want[i]}" ]; then
      print_line "${t_reader[i]}" "${t_sent[i]}" "${t_got[i]}" ok
    else
      print_line "${t_reader[i]}" "${t_sent[i]}" "${t_got[i]}" DIFFERS
      printf '%*s%s\n' 10 '' "expected by the site rules: ${t_want[i]}"
    fi
  done
}

print_table() {
  print_rows 0 $((rows_total - 1))
}
