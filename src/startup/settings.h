#pragma once

#include <QString>
#include <vector>

// The 36 settings of section KESSARO, one text per key, stored trimmed. Flags are on
// when exactly "Y". Members are named after the keys; the four keys with Korean names
// carry English member names and their Korean key text in the table below.
struct Settings {
    QString LIB_NAME, DEPT_NAME, COM_PORT, SETTING, DSN1, DSN2, DSN3, COM_PORT_MO, SETTING_MO,
        URL1, MOBILE_CHECK, COM_PORT_BA, SETTING_BA, USE_DENY_BLOCK, DENY_BLOCK_CODE, USE_DENY_PAT,
        DENY_PAT_CODE, USE_EXPRD_DATE, EXPRD_DATE_MSG, UNIDENTIFIED_MSG, SQL1, SQL2, SQL3,
        BLOCK_SQL, USE_ISSUE_CNT_CHECK, DENY_ISSUE_MSG, S_LOCKER_YN, S_LOCKER_NAME, WINDOW_NAME,
        MOBILE_PARM1, MOBILE_PARM2, MOBILE_PARM3;
    QString BARCODE_CUT_YN;     // 바코드가공사용
    QString BARCODE_CUT_START;  // 바코드시작위치
    QString BARCODE_CUT_LENGTH; // 바코드자리수
    QString PORT_FORWARD_YN;    // 포트전송

    Settings(); // every key at its default

    // The member of the key named `key` (matched without regard to case), or nullptr.
    QString *find(const QString &key);
};

struct SettingKey {
    const char *name; // UTF-8; written to the file in the ANSI code page
    const char *defaultValue;
    QString Settings::*member;
};

// The keys in the order they are loaded and written back.
const std::vector<SettingKey> &settingKeys();

// The seven keys the main window rewrites when the port settings are confirmed.
const std::vector<SettingKey> &portKeys();

inline const char *kIniFileName = "TOLVANEX.ini";
inline const char *kIniSection = "KESSARO";
// Platform-only settings: read when present, never written.
inline const char *kLocalSection = "LOCAL";
