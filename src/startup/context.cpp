/*
 * Builds the shared context with default services: a system clock, a stderr message sink and no
 * event log.
 */
#include "startup/context.h"

#include "core/event_log.h"

#include <QDir>

Context::Context()
    : clock(std::make_shared<SystemClock>()),
      dialogs(std::make_shared<StderrMessageSink>()),
      eventLog(std::make_shared<NoEventLog>())
{
}

Context::~Context() = default;

QString Context::iniPath() const
{
    return QDir(home).filePath(QString::fromLatin1(kIniFileName));
}

QString Context::localValue(const QString &key, const QString &defaultValue) const
{
    // The key is upper-cased to match the hash's keys, and a value of only blanks falls back to
    // the default.
    const QString v = local.value(key.toUpper()).trimmed();
    return v.isEmpty() ? defaultValue : v;
}

QString Context::appTitle()
{
    return QStringLiteral("gatebridge");
}
