#pragma once

#include "core/input_type.h"
#include "db/user_record.h"
#include "web/cls_haksa_bt.h"

#include <QString>
#include <memory>

struct Context;

// One call of the site normalization as its rules see it: the site's name, the read
// (rewritten in place by most rules), its input type and raw read, the user record of the card
// and locker checks, and the web-lookup object, created on first use and released with the call.
struct Normalization {
    Normalization(Context &c, const QString &siteName, QString &in, InputType type, QString &raw)
        : ctx(c), site(siteName), input(in), inputType(type), rawRead(raw) {}

    Context &ctx;
    // The site name as the settings give it, for the lines that name the site and the choices
    // a rule makes between the places of its site.
    const QString site;
    QString &input;
    InputType inputType;
    QString &rawRead;
    UserRecord record;
    // Set by a rule that leaves without the "ReturnStr" trace line.
    bool withoutExitLine = false;

    bool is(InputType type) const { return inputType == type; }
    clsHAKSA_BT &web();

private:
    std::unique_ptr<clsHAKSA_BT> m_web;
};

// A site's rule: the result of the call; the input as the rule leaves it.
using NormalizeRule = QString (*)(Normalization &);

// The text left of the first ETX; throws RuntimeError::invalidArgument() when there is none.
QString textBeforeEtx(const QString &text);
