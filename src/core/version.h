#pragma once

#include <QString>

// The project's version as CMake gives it, "1.0.0".
inline QString gatebridgeVersion()
{
    return QStringLiteral("%1.%2.%3").arg(GATEBRIDGE_VERSION_MAJOR).arg(GATEBRIDGE_VERSION_MINOR).arg(GATEBRIDGE_VERSION_PATCH);
}
