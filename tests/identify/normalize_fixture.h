#pragma once

#include "sites/site_normalization.h"
#include "log_lines.h"
#include "temp_home.h"

#include <QStringList>

// A scratch home (fixed clock at 2026-12-05 18:01:27, settings at their test values) and
// one call of the site normalization at a time: its result, the input afterwards, the log.
struct NormalizeFixture {
    explicit NormalizeFixture(const QString &site)
    {
        ctx.settings.LIB_NAME = site;
        ctx.settings.MOBILE_CHECK = QStringLiteral("30");
        ctx.LogMode = 1;
    }

    QString normalize(const QString &type, const QString &input, const QString &raw = {})
    {
        after = input;
        QString rawRead = raw;
        return GetNomalizeString(ctx, after, typeNamed(type), rawRead);
    }
    // The type whose log name is `name` ("BA", "MO", "MOT", "RF").
    static InputType typeNamed(const QString &name)
    {
        for (InputType type : {InputType::Card, InputType::MobileId, InputType::MobileQr, InputType::RfCard})
            if (inputTypeName(type) == name)
                return type;
        return InputType::None;
    }
    QStringList log() const { return logMessages(ctx); }

    TempHome home;
    Context &ctx = home.ctx;
    QString after; // the first argument as the call left it
};

// Control characters by name in test data.
inline const QString STX(QChar(2)), ETX(QChar(3)), CR(QChar(13)), LF(QChar(10)), NUL(QChar(0));
