#pragma once

#include <QByteArray>
#include <QString>

// `gatebridge --check [--json]`: reads TOLVANEX.ini in `home` as the service would, without
// writing it, checks everything the configuration needs and prints one row per thing on
// standard output. 0 when nothing failed, 1 otherwise. Needs a Qt core application (the web
// checks wait in its event loop).
int runCheck(const QString &home, bool json, QByteArray &out);
