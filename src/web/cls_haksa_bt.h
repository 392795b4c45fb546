#pragma once

#include "startup/context.h"
#include "web/web_request.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomNodeList>
#include <QString>
#include <optional>

struct MobileProc;

// The element names a user service's answer carries its fields in.
enum class AnswerElements {
    Pid,        // PID, RESULT_CODE (accepted when it begins with 0), RESULT_MSG, USER_NAME, ...
    LoginCheck, // LOGINCHECK (accepted when it begins with Y), USERID, USERNAME, ..., RESULTCODE
    UserId,     // USER_ID or USERID, RESULT_CODE or RESULTCODE (accepted when 0), ...
};

// The site a user lookup serves: its name as the log lines show it (trimmed), the element
// names of its service's answer, and whether that answer has text before its XML declaration,
// which the lookup skips.
struct UserService {
    QString site;
    AnswerElements elements = AnswerElements::Pid;
    bool textBeforeXml = false;
};

// The outcome of a user lookup: the user ID (Hak_ALT_PID, which holds "Mobile Deny" and the
// like when there is none) and why the service refused or the lookup failed; the message is
// empty when the service accepted or the lookup was cancelled.
struct WebCheck {
    QString userId;
    QString message;
};

// The web lookups of the sites' services. An instance serves one caller: it makes one
// lookup and keeps that lookup's answer fields in its public members; callers read the
// user ID from Hak_ALT_PID. Every lookup waits at most WEB_TIMEOUT_SEC ([LOCAL]) and
// ends early once Cancel is true.
class clsHAKSA_BT {
public:
    explicit clsHAKSA_BT(Context &ctx);

    QString Hak_HAKBUN;
    QString Hak_JUMIN_DRBH;
    QString Hak_JIYEOK_DAEHAK;
    QString Hak_Name;
    QString Hak_HAKGWA_IREUM;
    QString Hak_HAKNYEON;
    QString Hak_HJST;
    QString Hak_NAME_ROMAN;
    QString Hak_ALT_PID;
    QString Hak_ReturnCode;
    QString Hak_ReturnMsg;
    bool Hak_IsOk = false;
    QString Hak_USERNAME;
    QString Hak_DEPT_CODE;
    QString Hak_DEPT_NAME;
    QString Hak_PAT_TYPE;
    QString Hak_PAT_NAME;
    QString Hak_DATE_EXPRD;
    QString Hak_CARD_ISSUE_CNT;
    QString Hak_LOAN_CHECK;
    QString Hak_GENDER_CODE;
    QString Hak_STATUS_CODE;
    QString Hak_STATUS_NAME;
    QString Hak_EXPIRED_DATE;
    QString Hak_STATE_CODE;
    QString OK_FULLPATH;
    QString NO_FULLPATH;
    QString Hak_URL;
    bool Cancel = false;
    QString status;
    QString Code;
    QString Description;
    QString Addition;

    // Mobile ID web checks: true when the service answered "T" + user ID.
    bool Mobile_WebProc(const QString &tmpUrl, const QString &readData, const QString &accIP);
    bool Mobile_WebProc_vu(const QString &tmpUrl, const QString &readData, const QString &accIP);
    bool Mobile_WebProc_원광(const QString &tmpUrl, const QString &readData, const QString &accIP);

    QString UTF8_Encode2(const QByteArray &Data) const;
    QString byte_to_string(const QByteArray &Data) const;

    // Library user lookups: the outcome is returned and the answer's fields are in the members.
    WebCheck GetWebUser(const UserService &service, const QString &tmpUrl, const QString &tmpData,
                        const QString &tmpType = {}, const QString &tmpCode = {});
    void SetReturnDataIdo(const QDomNodeList &Nodes, AnswerElements elements);
    WebCheck GetWebUserIdo(const UserService &service, const QString &tmpUrl, const QString &tmpData,
                           const QString &tmpType = {}, const QString &tmpCode = {});

private:
    // The GET of a lookup: empty when Cancel ended the wait; throws when the limit did.
    std::optional<WebAnswer> lookup(const QString &url);
    bool mobileWebProc(const MobileProc &proc, const QString &tmpUrl, const QString &readData, const QString &accIP);
    WebCheck webUserLookup(bool ido, const UserService &service, const QString &url, const QString &tmpData);
    // Reads the user from the decoded text of a status-200 answer (`raw`: its ANSI decoding);
    // returns the check's message.
    QString readWebUser(bool ido, const UserService &service, QString text, const QString &raw, const QString &tmpData);
    QString concludeWebUser(bool ido, const QString &site, const QString &tmpData);
    void walkNodes(const QDomNodeList &nodes, int depth, AnswerElements elements);
    void applyElement(const QDomNode &node, AnswerElements elements);

    Context &m_ctx;
    QDomDocument m_xml; // the document of the last answer
};
