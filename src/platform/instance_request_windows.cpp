// The status socket on Windows: a named pipe beside the instance's activation pipe.
#include "platform/instance_request.h"
#include "platform/single_instance.h"

QString statusSocketName(const QString &home)
{
    return singleInstanceKey(home) + QStringLiteral("-status");
}
