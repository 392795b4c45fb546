#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class QLocalSocket;

// Questions to the running instance over its activation socket. A peer that connects and
// leaves without a word (a second start) asks the instance to show itself; a peer that sends
// one line ending in LF asks a question and gets `answer(line)` back before the socket closes.
void servePeer(QLocalSocket *peer, const std::function<void()> &activate,
               const std::function<QByteArray(const QByteArray &)> &answer);

// Sends `request` (one line, LF added) to the instance running on `home` and returns what it
// answers; nothing when no instance runs or no answer comes within `waitMs`.
std::optional<QByteArray> askRunningInstance(const QString &home, const QByteArray &request, int waitMs = 10000);
