#include "channel_rig.h"
#include "log_lines.h"

#include "startup/write_log.h"


ChannelRig::ChannelRig(const QString &site)
{
    ctx.settings.LIB_NAME = site;
    delivery.showResult = [this](ResultBox, const QString &text) { shown << text; };
    delivery.beep = [this] { ++beeps; };
}

std::function<QString(QString &, InputType, QString &)> ChannelRig::normalizerSpy(const QString &prefix)
{
    return [this, prefix](QString &input, InputType type, QString &raw) {
        normalizeCalls.append({input, inputTypeName(type), raw});
        return prefix + input;
    };
}

QStringList ChannelRig::logLines() const
{
    return logMessages(ctx);
}
