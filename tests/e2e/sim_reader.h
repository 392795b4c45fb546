#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QString>

// A reader played by the real gatebridge-sim: a pseudo-terminal linked as comN in the device
// folder, driven by its commands ("send FRAME", "unplug", "plug", "receive N MS").
class SimReader {
public:
    SimReader(const QString &deviceDir, int number)
    {
        m_process.start(QStringLiteral(GATEBRIDGE_BIN_DIR "/tools/gatebridge-sim/gatebridge-sim"),
                        {QStringLiteral("--link"), QDir(deviceDir).filePath(QStringLiteral("com%1").arg(number))});
        m_replies = readUntil(QStringLiteral("\n"));
    }
    ~SimReader()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }
    SimReader(const SimReader &) = delete;
    SimReader &operator=(const SimReader &) = delete;

    // The port end gatebridge opens (the latest "device" line), empty when none came.
    QString portPath() const
    {
        const qsizetype at = m_replies.lastIndexOf(QStringLiteral("device "));
        return at < 0 ? QString() : m_replies.mid(at + 7).section(u'\n', 0, 0);
    }

    // Runs one command; its reply lines without the final "ok", or "error: ..." on failure.
    QString command(const QString &line)
    {
        m_process.write(line.toUtf8() + '\n');
        const QString reply = readUntil(QStringLiteral("ok\n"), QStringLiteral("error: "));
        if (reply.contains(QStringLiteral("device ")))
            m_replies += reply;
        return reply.endsWith(QStringLiteral("ok\n")) ? reply.chopped(3) : reply;
    }

private:
    // Standard output read until it holds `marker` (or `failure`), 60 s at most.
    QString readUntil(const QString &marker, const QString &failure = QString())
    {
        QString got;
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired() && !got.contains(marker) && (failure.isEmpty() || !got.contains(failure) || !got.endsWith(u'\n'))) {
            if (!m_process.waitForReadyRead(int(qMin<qint64>(1000, deadline.remainingTime())))
                && m_process.state() != QProcess::Running)
                break;
            got += QString::fromUtf8(m_process.readAllStandardOutput());
        }
        return got;
    }

    QProcess m_process;
    QString m_replies;
};
