#include "core/runtime_error.h"
#include "core/text_ops.h"
#include "startup/error_shell.h"
#include "startup/write_log.h"
#include "web/cls_haksa_bt.h"
#include "web/response_decoding.h"
#include "web/url_value.h"
#include "web/web_errors.h"

#include <QStringList>

// What tells the three mobile ID web checks apart.
struct MobileProc {
    const char *name;
    const char *t;
    bool sendsG;
    const char *errorPrefix;
};

namespace {

constexpr MobileProc kZo{"Mobile_WebProc", "3", true, "zo :Mobile_WebProc[mxmldata="};
constexpr MobileProc kVu{"Mobile_WebProc_vu", "1", false, "Mobile_WebProc_vu[mxmldata="};
constexpr MobileProc kWonkwang{"Mobile_WebProc_원광", "1", true, "Mobile_WebProc_원광[mxmldata="};

// A number as text with at most 15 significant digits, in exponent form from 1E15 up.
QString numberText(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    return QString::asprintf("%.15G", value);
}

// The request URL; the read's fields are percent-encoded where they would change the URL.
// `m` is a number the check writes itself ("1E+15"), so it goes out as it is.
QString mobileUrl(const MobileProc &proc, const QString &tmpUrl, const QString &readData, const QString &accIP)
{
    const QStringList field = readData.split(QLatin1Char('\n'));
    if (field.size() < 2)
        throw RuntimeError::subscriptOutOfRange();
    QString url = tmpUrl + QStringLiteral("?r=0&t=") + QLatin1String(proc.t);
    if (proc.sendsG)
        url += QStringLiteral("&g=") + urlValue(field[0]);
    url += QStringLiteral("&c=") + urlValue(field[1]);
    if (field.size() >= 3)
        url += QStringLiteral("&m=") + numberText(text::numberOrOverflow(field[2]));
    if (field.size() >= 4)
        url += QStringLiteral("&s=") + urlValue(text::left(field[3], 10));
    if (!text::trim(accIP).isEmpty())
        url += QStringLiteral("&p=") + accIP;
    return url;
}

} // namespace

bool clsHAKSA_BT::Mobile_WebProc(const QString &tmpUrl, const QString &readData, const QString &accIP)
{
    return mobileWebProc(kZo, tmpUrl, readData, accIP);
}

bool clsHAKSA_BT::Mobile_WebProc_vu(const QString &tmpUrl, const QString &readData, const QString &accIP)
{
    return mobileWebProc(kVu, tmpUrl, readData, accIP);
}

bool clsHAKSA_BT::Mobile_WebProc_원광(const QString &tmpUrl, const QString &readData, const QString &accIP)
{
    return mobileWebProc(kWonkwang, tmpUrl, readData, accIP);
}

bool clsHAKSA_BT::mobileWebProc(const MobileProc &proc, const QString &tmpUrl, const QString &readData,
                                const QString &accIP)
{
    const QString name = QString::fromUtf8(proc.name);
    bool accepted = false;
    // Decoding never fails, so an error always comes before any answer text.
    runGuarded(m_ctx, {QString::fromUtf8(proc.errorPrefix) + QStringLiteral("] ERR_MSG=["), QStringLiteral("]")}, [&] {
        trace(m_ctx, name + QStringLiteral(" URL=[") + tmpUrl + QLatin1Char(']'));
        const QString url = mobileUrl(proc, tmpUrl, readData, accIP);
        trace(m_ctx, name + QStringLiteral(" LastURL=[") + url + QLatin1Char(']'));
        const std::optional<WebAnswer> answer = lookup(url);
        if (!answer)
            return;
        status = QString::number(answer->status);
        if (answer->status != 200)
            return;
        m_xml = QDomDocument();
        QString text;
        decodeAnswerBody(answer->body, m_ctx.codec, text);
        accepted = text.startsWith(QLatin1Char('T'));
        Hak_ALT_PID = accepted ? text::trim(text).mid(1) : QString();
    });
    return accepted;
}
