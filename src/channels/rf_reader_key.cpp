#include "channels/rf_reader_key.h"

#include "startup/context.h"
#include "startup/write_log.h"

MifareKey siteMifareKey(Context &ctx)
{
    const QString path = ctx.localValue(QStringLiteral("MIFARE_KEY_LIBRARY"));
    QString error;
    if (MifareKey key = loadMifareKeyLibrary(path, error))
        return key;
    if (!error.isEmpty())
        WriteLog(ctx, QStringLiteral("GetMifareKey: key library not loaded [") + error + QStringLiteral("], reference key used"));
    return referenceMifareKey;
}

QByteArray referenceMifareKey(const QByteArray &)
{
    return QByteArrayLiteral("FFFFFFFFFFFF");
}
