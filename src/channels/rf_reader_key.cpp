#include "channels/rf_reader_key.h"

#include "core/runtime_error.h"
#include "startup/context.h"
#include "startup/write_log.h"

MifareKey siteMifareKey(Context &ctx)
{
    const QString path = ctx.localValue(QStringLiteral("MIFARE_KEY_LIBRARY"));
    QString error;
    if (MifareKey key = loadMifareKeyLibrary(path, error))
        return key;
    if (error.isEmpty())
        return referenceMifareKey;
    // A reader given the transport key instead of the site's would be refused by every card,
    // and silently: the read fails as an error instead, and the reader gets no answer.
    WriteLog(ctx, QStringLiteral("GetMifareKey: key library not loaded [") + error + QStringLiteral("], no key sent"));
    return [error](const QByteArray &) -> QByteArray { throw RuntimeError(48, error); };
}

QByteArray referenceMifareKey(const QByteArray &)
{
    return QByteArrayLiteral("FFFFFFFFFFFF");
}
