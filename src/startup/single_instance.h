#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <functional>
#include <memory>

// One running instance per program home. The first instance holds a lock file and listens
// on a local socket; a later start finds the lock held, asks the running instance to bring
// its window forward and is told to end. The lock lives in the runtime folder, never in the
// home, so a second start touches no file there.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &home, QObject *parent = nullptr);

    // True when this process is the only instance (it then keeps the lock until it ends).
    // False when another one runs; that instance has been asked to show itself.
    bool claim();

    // Called in the running instance when a later start asks it to show itself.
    std::function<void()> onActivate;

private:
    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
};
