/*
 * One table ties each KESSARO key name and its default to the Settings member holding it, through
 * a pointer to member; the Settings constructor, find and portKeys all walk this table rather than
 * naming members.
 */
#include "startup/settings.h"

const std::vector<SettingKey> &settingKeys()
{
    // Built once on first call; this order is the order keys are read and written back, and names
    // are UTF-8 literals, so the four Korean keys compare as Korean text.
    static const std::vector<SettingKey> keys = {
        {"LIB_NAME", "zu", &Settings::LIB_NAME},
        {"DEPT_NAME", "", &Settings::DEPT_NAME},
        {"COM_PORT", "1", &Settings::COM_PORT},
        {"SETTING", "9600,N,8,1", &Settings::SETTING},
        {"DSN1", "DSN=;", &Settings::DSN1},
        {"DSN2", "DSN=;", &Settings::DSN2},
        {"DSN3", "DSN=;", &Settings::DSN3},
        {"COM_PORT_MO", "1", &Settings::COM_PORT_MO},
        {"SETTING_MO", "9600,N,8,1", &Settings::SETTING_MO},
        {"URL1", "URL=temp;", &Settings::URL1},
        {"MOBILE_CHECK", "30", &Settings::MOBILE_CHECK},
        {"COM_PORT_BA", "1", &Settings::COM_PORT_BA},
        {"SETTING_BA", "9600,N,8,1", &Settings::SETTING_BA},
        {"USE_DENY_BLOCK", "N", &Settings::USE_DENY_BLOCK},
        {"DENY_BLOCK_CODE", "", &Settings::DENY_BLOCK_CODE},
        {"USE_DENY_PAT", "N", &Settings::USE_DENY_PAT},
        {"DENY_PAT_CODE", "", &Settings::DENY_PAT_CODE},
        {"USE_EXPRD_DATE", "N", &Settings::USE_EXPRD_DATE},
        {"EXPRD_DATE_MSG", "", &Settings::EXPRD_DATE_MSG},
        {"UNIDENTIFIED_MSG", "", &Settings::UNIDENTIFIED_MSG},
        {"SQL1", "", &Settings::SQL1},
        {"SQL2", "", &Settings::SQL2},
        {"SQL3", "", &Settings::SQL3},
        {"BLOCK_SQL", "", &Settings::BLOCK_SQL},
        {"USE_ISSUE_CNT_CHECK", "N", &Settings::USE_ISSUE_CNT_CHECK},
        {"DENY_ISSUE_MSG", "", &Settings::DENY_ISSUE_MSG},
        {"S_LOCKER_YN", "N", &Settings::S_LOCKER_YN},
        {"S_LOCKER_NAME", "", &Settings::S_LOCKER_NAME},
        {"WINDOW_NAME", "", &Settings::WINDOW_NAME},
        {"MOBILE_PARM1", "", &Settings::MOBILE_PARM1},
        {"MOBILE_PARM2", "", &Settings::MOBILE_PARM2},
        {"MOBILE_PARM3", "", &Settings::MOBILE_PARM3},
        {"바코드가공사용", "N", &Settings::BARCODE_CUT_YN},
        {"바코드시작위치", "", &Settings::BARCODE_CUT_START},
        {"바코드자리수", "", &Settings::BARCODE_CUT_LENGTH},
        {"포트전송", "", &Settings::PORT_FORWARD_YN},
    };
    return keys;
}

const std::vector<SettingKey> &portKeys()
{
    // Filtered once from the main table, keeping its order: the three COM_PORT keys, the three
    // SETTING keys and 포트전송, seven in all.
    static const std::vector<SettingKey> keys = [] {
        std::vector<SettingKey> out;
        for (const SettingKey &k : settingKeys()) {
            const QString name = QString::fromUtf8(k.name);
            if (name.startsWith(QLatin1String("COM_PORT")) || name.startsWith(QLatin1String("SETTING"))
                || name == QStringLiteral("포트전송"))
                out.push_back(k);
        }
        return out;
    }();
    return keys;
}

Settings::Settings()
{
    // Each member is set through its pointer to member, so a Settings made here holds every
    // default from the table.
    for (const SettingKey &k : settingKeys())
        this->*k.member = QString::fromUtf8(k.defaultValue);
}

QString *Settings::find(const QString &key)
{
    // A linear scan comparing without regard to case: "com_port" finds COM_PORT, and a name not in
    // the table gives nullptr.
    for (const SettingKey &k : settingKeys())
        if (QString::fromUtf8(k.name).compare(key, Qt::CaseInsensitive) == 0)
            return &(this->*k.member);
    return nullptr;
}
