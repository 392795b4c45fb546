#include "platform/port_holder.h"

QString serialPortHolder(const QString &)
{
    return {}; // a COM port opens for one program only: opening it tells
}
