#pragma once

#include <QByteArray>
#include <QString>

// `gatebridge --check [--json]`: reads TOLVANEX.ini in `home` as the service would, without
// writing it, checks everything the configuration needs and prints one row per thing on
// standard output. 0 when nothing failed, 1 otherwise. Needs a Qt core application (the web
// checks wait in its event loop).
// `exeName` names the daily log as the service's own.
int runCheck(const QString &home, const QString &exeName, bool json, QByteArray &out);
