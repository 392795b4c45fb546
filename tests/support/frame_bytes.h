#pragma once

#include <QByteArray>

// Reader bytes written readably: control bytes by name in angle brackets (<STX>12<CR><ETX>)
// and any byte as \xNN; everything else is taken as it is (UTF-8 in the source).
QByteArray frameBytes(const char *readable);
