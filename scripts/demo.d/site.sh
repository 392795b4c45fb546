# The demo site dida대학교: its database and its TOLVANEX.ini. Sourced by scripts/demo ($bin is
# the build).
#
# dida runs its gate in locker mode: every read is confirmed in the site's own database (the
# user query SQL1 with issue count and expiry, the patron-type check, the block query) and the
# gate application is told "1|ID" (let in) or "2|ID^message" (refused) by window message.
# Its mobile QR codes are looked up in the QR table IDCARD_QR (DSN2) once their stamp is within
# MOBILE_CHECK seconds of now.

site_name=dida대학교
gate_window="출입게이트"   # the gate application's window title (S_LOCKER_NAME)

# A dida QR code as the phone shows it: "Q", "MM", the user ID, the 14-digit stamp, a
# five-digit serial. The stamps are local time, as the service compares them.
stamp_at() { date -d "$1" +%Y%m%d%H%M%S; }
qr_code() { printf 'QMM%s%s%s' "$1" "$(stamp_at "$2")" "${3:-00001}"; }

qr_valid=$(qr_code 20231234 now)          # issued to 20231234 just now
qr_expired_user=$(qr_code 20190001 now)   # issued just now to a user whose card expired
qr_refused_type=$(qr_code 20230040 now)   # issued just now to a user of patron type 40
qr_too_old=$(qr_code 20231234 '-1 hour')  # issued to 20231234 an hour ago
qr_unknown=$(qr_code 20239999 now)        # never issued: not in the table

site_sql() { "$bin/tools/gatebridge-sql/gatebridge-sql" --query "DRIVER=SQLite3;Database=$site_db;" "$1" >/dev/null; }

# add_qr CODE PID: one issued QR code in the QR table.
add_qr() { site_sql "INSERT INTO IDCARD_QR VALUES ('$1', '$2')"; }

# The site's own SQLite database, made through the SQLite ODBC driver by gatebridge-sql.
# users: ID, patron type, department, current card issue count, expiry date (yyyymmdd).
make_site_database() {
  site_db=$1
  local sql
  local statements=(
    "CREATE TABLE users (id TEXT, pat TEXT, dept TEXT, cnt TEXT, exp TEXT)"
    "INSERT INTO users VALUES ('20231234', '20', '국문학과', '1', '20991231')"
    "INSERT INTO users VALUES ('20230002', '20', '사학과', '1', '20991231')"
    "INSERT INTO users VALUES ('20190001', '20', '철학과', '1', '20200228')"
    "INSERT INTO users VALUES ('20230040', '40', '평생교육원', '1', '20991231')"
    "INSERT INTO users VALUES ('20220777', '20', '수학과', '2', '20991231')"
    "CREATE TABLE blocks (id TEXT, code TEXT)"
    "INSERT INTO blocks VALUES ('20230002', 'L')"
    "CREATE TABLE IDCARD_QR (QR_CODE TEXT, PID TEXT)"
  )
  for sql in "${statements[@]}"; do site_sql "$sql"; done
  add_qr "$qr_valid" 20231234
  add_qr "$qr_expired_user" 20190001
  add_qr "$qr_refused_type" 20230040
  add_qr "$qr_too_old" 20231234
}

# The settings, written as the service reads them: CP949 text with CR LF line ends.
write_site_ini() {
  local ini=$1 db=$2 dev=$3 run=$4
  iconv -f UTF-8 -t CP949 <<INI | sed 's/$/\r/' >"$ini"
[KESSARO]
LIB_NAME=$site_name
COM_PORT=1
COM_PORT_MO=2
COM_PORT_BA=3
DSN1=DRIVER=SQLite3;Database=$db;NoCreat=1;
DSN2=DRIVER=SQLite3;Database=$db;NoCreat=1;
MOBILE_CHECK=600
SQL1=SELECT id, pat, dept, cnt, exp FROM users WHERE id = '#USER_ID#'
BLOCK_SQL=SELECT code FROM blocks WHERE id = '#USER_ID#'
DENY_BLOCK_CODE=L|정지
USE_DENY_PAT=Y
DENY_PAT_CODE=40-출입불가
USE_EXPRD_DATE=Y
EXPRD_DATE_MSG=만료
UNIDENTIFIED_MSG=미등록
USE_ISSUE_CNT_CHECK=Y
DENY_ISSUE_MSG=구카드
S_LOCKER_YN=Y
S_LOCKER_NAME=$gate_window
[LOCAL]
SERIAL_DEVICE_DIR=$dev
COPYDATA_SOCKET_DIR=$run
INI
}
