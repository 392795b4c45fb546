// The single-instance lock and activation socket, in the user's private runtime folder.
#include "platform/private_dir.h"
#include "platform/single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only the test that gives a folder to another user uses this id.
constexpr uid_t kNobody = 65534;

// Points the runtime, temp and home folders of this process into scratch folders.
struct Folders {
    // programHome is passed to SingleInstance directly; the other three are set in the
    // environment.
    QTemporaryDir runtime, temp, home, programHome;
    Folders()
    {
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        qputenv("TMPDIR", temp.path().toLocal8Bit());
        qputenv("HOME", home.path().toLocal8Bit());
    }
    ~Folders()
    {
        qunsetenv("XDG_RUNTIME_DIR");
        qunsetenv("TMPDIR");
    }
    // The name of the per-user folder, made from the effective user id.
    QString userDir() const { return QStringLiteral("gatebridge-%1").arg(geteuid()); }
};

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void secondClaimAsksTheFirstToShow()
    {
        Folders f;
        SingleInstance first(f.programHome.path());
        int activations = 0;
        first.onActivate = [&activations] { ++activations; };
        QCOMPARE(first.claim(), SingleInstance::Claim::Only);
        // The lock is placed directly in the runtime folder.
        QCOMPARE(QFileInfo(first.lockPath()).path(), f.runtime.path());
        SingleInstance second(f.programHome.path());
        // The second claim finds the lock held and asks the first instance to show itself through
        // the activation socket.
        QCOMPARE(second.claim(), SingleInstance::Claim::Running);
        // QTRY keeps the event loop running so the first instance can accept the request and call
        // onActivate exactly once.
        QTRY_COMPARE_WITH_TIMEOUT(activations, 1, 20000);
    }

    void lockNoProcessHoldsIsTakenOver_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        // A process id that belongs to no running process.
        QTest::newRow("a dead process id") << QByteArray("999999\ngatebridge\nhost\n");
        QTest::newRow("garbage") << QByteArray("\xff\xfe not a lock \x00", 16);
    }
    void lockNoProcessHoldsIsTakenOver()
    {
        QFETCH(QByteArray, content);
        Folders f;
        {
            SingleInstance crashed(f.programHome.path());
            QCOMPARE(crashed.claim(), SingleInstance::Claim::Only);
            QFile lock(crashed.lockPath());
            QVERIFY(lock.open(QIODevice::WriteOnly));
            lock.write(content);
        } // its lock goes with it; the file and the socket stay
        SingleInstance next(f.programHome.path());
        // No live process holds the lock, so whatever the file contains, the next claim gets it.
        QCOMPARE(next.claim(), SingleInstance::Claim::Only);
    }

    void runtimeFolderOthersCanWriteIsNotUsed()
    {
        Folders f;
        // A sticky, world-writable runtime folder is not used.
        QVERIFY(chmod(f.runtime.path().toLocal8Bit().constData(), 01777) == 0);
        SingleInstance instance(f.programHome.path());
        QCOMPARE(instance.claim(), SingleInstance::Claim::Only);
        // Instead the lock goes into a per-user folder inside TMPDIR, made with mode 0700.
        QCOMPARE(QFileInfo(instance.lockPath()).path(), QDir(f.temp.path()).filePath(f.userDir()));
        struct stat st {};
        QVERIFY(lstat(QFile::encodeName(QFileInfo(instance.lockPath()).path()).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0700));
    }

    void folderTakenByAnotherUserIsPassedOver()
    {
        if (geteuid() != 0)
            QSKIP("giving a folder to another user needs the superuser");
        Folders f;
        // Without a runtime folder, the temp folder is tried first.
        qunsetenv("XDG_RUNTIME_DIR");
        const QString taken = QDir(f.temp.path()).filePath(f.userDir());
        QVERIFY(QDir().mkdir(taken));
        // The per-user folder in the temp folder belongs to another user, so it must be passed
        // over even though its mode is private.
        QVERIFY(chown(taken.toLocal8Bit().constData(), kNobody, kNobody) == 0);
        QVERIFY(chmod(taken.toLocal8Bit().constData(), 0700) == 0);
        SingleInstance instance(f.programHome.path());
        QCOMPARE(instance.claim(), SingleInstance::Claim::Only);
        // The next choice is a hidden per-user folder in HOME, and privateRuntimeDir returns the
        // same folder.
        QCOMPARE(QFileInfo(instance.lockPath()).path(), QDir(f.home.path()).filePath(u'.' + f.userDir()));
        QCOMPARE(privateRuntimeDir(), QDir(f.home.path()).filePath(u'.' + f.userDir()));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
