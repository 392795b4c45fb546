# The demo site: its database and its TOLVANEX.ini. Sourced by scripts/demo ($bin is the build).

# Stamps for the QR codes: local time, as the service compares them.
stamp_in() { date -d "$1" +%Y%m%d%H%M%S; }
qr_valid=_SGQRDEMO000000001$(stamp_in '+1 hour')   # issued to 20231234, valid for an hour more
qr_expired=_SGQRDEMO000000002$(stamp_in '-1 hour') # issued to 20190001, valid until an hour ago
qr_unknown=_SGQRDEMO000000099$(stamp_in '+1 hour') # never issued: not in the table

# The site's own SQLite database, made through the SQLite ODBC driver by gatebridge-sql.
make_site_database() {
  local db=$1 sql
  local statements=(
    "CREATE TABLE users (id TEXT, pat TEXT, dept TEXT, cnt TEXT, exp TEXT)"
    "INSERT INTO users VALUES ('20231234', '20', '국문학과', '1', '20991231')"
    "INSERT INTO users VALUES ('20230002', '20', '사학과', '1', '20991231')"
    "INSERT INTO users VALUES ('20190001', '20', '철학과', '1', '20200228')"
    "INSERT INTO users VALUES ('20230040', '40', '평생교육원', '1', '20991231')"
    "CREATE TABLE blocks (id TEXT, code TEXT)"
    "INSERT INTO blocks VALUES ('20230002', 'L')"
    "CREATE TABLE IDCARD_QR (QR_CODE TEXT, PID TEXT)"
    "INSERT INTO IDCARD_QR VALUES ('$qr_valid', '20231234')"
    "INSERT INTO IDCARD_QR VALUES ('$qr_expired', '20190001')"
  )
  for sql in "${statements[@]}"; do
    "$bin/tools/gatebridge-sql/gatebridge-sql" --query "DRIVER=SQLite3;Database=$db;" "$sql" >/dev/null
  done
}

# The settings, written as the service reads them: CP949 text with CR LF line ends.
write_site_ini() {
  local ini=$1 db=$2 dev=$3
  iconv -f UTF-8 -t CP949 <<INI | sed 's/$/\r/' >"$ini"
[KESSARO]
LIB_NAME=서강대학교
COM_PORT=1
COM_PORT_MO=2
COM_PORT_BA=3
DSN1=DRIVER=SQLite3;Database=$db;NoCreat=1;
SQL1=SELECT id, pat, dept, cnt, exp FROM users WHERE id = '#USER_ID#'
BLOCK_SQL=SELECT code FROM blocks WHERE id = '#USER_ID#'
USE_DENY_BLOCK=Y
DENY_BLOCK_CODE=L|정지
USE_DENY_PAT=Y
DENY_PAT_CODE=40-출입불가
USE_EXPRD_DATE=Y
EXPRD_DATE_MSG=만료
UNIDENTIFIED_MSG=미등록
S_LOCKER_YN=N
[LOCAL]
SERIAL_DEVICE_DIR=$dev
KEYSTROKE_BACKEND=stdout
INI
}
