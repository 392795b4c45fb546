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
print_line() { cell "$1" 12; cell "$2" 29; cell "$3" 26; cell "$4" 26; printf '%s\n' "${5:-}"; }

# print_rows FIRST LAST HEADER...: rows FIRST..LAST with a mark for each.
print_rows() {
  local first=$1 last=$2 i mark
  shift 2
  printf '\n'
  print_line "$@"
  printf '%.0s-' {1..105}; printf '\n'
  for ((i = first; i <= last; i++)); do
    mark="ok"; [ "${t_got[i]}" = "${t_want[i]}" ] || mark="DIFFERS"
    print_line "${t_reader[i]}" "${t_sent[i]}" "${t_got[i]}" "${t_want[i]}" "$mark"
  done
}

reader_rows=0
print_table() {
  reader_rows=$rows_total
  print_rows 0 $((reader_rows - 1)) reader sent "gate application received" "expected by the site rules"
}

# The user checks of the site database (user query, patron type, blocks), as gatebridge-sql
# runs them with the demo's settings; expected values written from the settings in site.sh.
user_check_rows() {
  local id what want
  while IFS='|' read -r id what want; do
    record_row "user check" "$id ($what)" \
      "$("$bin/tools/gatebridge-sql/gatebridge-sql" --config "$home/TOLVANEX.ini" --user "$id" 2>&1)" "$want"
  done <<'ROWS'
20231234|valid|1|20231234
20230002|blocked: code L|2|20230002^정지
20190001|expired 20200228|2|20190001^만료
20230040|patron type 40|2|20230040^출입불가
20239999|not a user|2|20239999^미등록
ROWS
}

print_user_table() {
  print_rows "$reader_rows" $((rows_total - 1)) check "user" "answer of the user checks" "expected by the settings"
}
