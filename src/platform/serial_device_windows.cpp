// Port numbers on Windows are the COM ports themselves.
#include "platform/serial_settings.h"

QString serialDevicePath(int n, const QString &)
{
    return QStringLiteral("COM%1").arg(n);
}
