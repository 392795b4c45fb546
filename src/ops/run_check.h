#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// `gatebridge --check [--json]`: reads TOLVANEX.ini in `home` as the service would, without
// writing it, checks everything the configuration needs and hands `print` one row per thing
// as soon as it is checked (with `json`, the whole document at the end). 0 when every row is
// OK or SKIP, 1 when one is WARN, 2 when one is FAIL. Needs a Qt core application (the web
// checks wait in its event loop). `exeName` names the daily log as the service's own.
int runCheck(const QString &home, const QString &exeName, bool json, const std::function<void(const QByteArray &)> &print);
