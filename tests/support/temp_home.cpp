/*
 * Builds a Context over a fresh temporary folder, with program name "reader", a shared fixed clock
 * and recorded dialogs; read and write work on files inside that folder.
 */
#include "temp_home.h"

#include "startup/message_box.h"

#include <QFile>

TempHome::TempHome()
    : clock(std::make_shared<FixedClock>()), dialogs(std::make_shared<RecordingMessageSink>())
{
    ctx.home = m_dir.path();
    ctx.exeName = QStringLiteral("reader");
    ctx.clock = clock;
    ctx.dialogs = dialogs;
}

QByteArray TempHome::read(const QString &name) const
{
    QFile f(path(name));
    // A file that cannot be opened reads as empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TempHome::write(const QString &name, const QByteArray &bytes) const
{
    QFile f(path(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}
