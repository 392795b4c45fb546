#include "channel_rig.h"

#include "startup/write_log.h"

#include <QFile>

ChannelRig::ChannelRig(const QString &site)
{
    ctx.settings.LIB_NAME = site;
    delivery.showResult = [this](ResultBox, const QString &text) { shown << text; };
    delivery.beep = [this] { ++beeps; };
}

std::function<QString(QString &, const QString &, QString &)> ChannelRig::normalizerSpy(const QString &prefix)
{
    return [this, prefix](QString &input, const QString &type, QString &raw) {
        normalizeCalls.append({input, type, raw});
        return prefix + input;
    };
}

QStringList ChannelRig::logLines() const
{
    QFile file(logFilePath(ctx));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QString &line : ctx.codec.decode(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const qsizetype text = line.indexOf(QLatin1String("] : "));
        lines << (text < 0 ? line : line.mid(text + 4));
    }
    return lines;
}
