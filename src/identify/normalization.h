#pragma once

#include "db/user_record.h"
#include "web/cls_haksa_bt.h"

#include <QString>
#include <memory>

struct Context;

// One call of the site normalization as its rules see it: the read (rewritten in place by
// most rules), its input type and raw read, the user record of the card and locker checks,
// and the web-lookup object, created on first use and released with the call.
struct Normalization {
    Normalization(Context &c, QString &in, const QString &type, QString &raw)
        : ctx(c), input(in), inputType(type), rawRead(raw) {}

    Context &ctx;
    QString &input;
    const QString &inputType;
    QString &rawRead;
    UserRecord record;
    // Set by a rule that leaves without the "ReturnStr" trace line.
    bool withoutExitLine = false;

    bool is(const char *type) const { return inputType == QLatin1String(type); }
    clsHAKSA_BT &web();

private:
    std::unique_ptr<clsHAKSA_BT> m_web;
};

// A site's rule: the result of the call; the input as the rule leaves it.
using NormalizeRule = QString (*)(Normalization &);

// The text left of the first ETX; throws RuntimeError::invalidArgument() when there is none.
QString textBeforeEtx(const QString &text);
