// Copy-data over a local socket: only a receiver of this user gets a record, whatever the
// folder or a link in it says; a receiver that never answers does not hold the sender.
#include "copy_data_record.h"
#include "platform/copy_data_socket.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Both setgid and setuid take this id, so the receiver gets neither the test's user nor its group.
constexpr uid_t kNobody = 65534;

// gatebridge-receiver started as user nobody, listening in `dir`.
class ForeignReceiver {
public:
    ForeignReceiver(const QString &title, const QString &dir)
    {
        // The modifier runs in the child before the program starts. The group is dropped before
        // the user because after setuid gives up root, setgid would no longer be allowed. A child
        // that cannot switch exits with 3 and so never prints its listening line.
        m_process.setChildProcessModifier([] {
            if (setgid(kNobody) != 0 || setuid(kNobody) != 0)
                _exit(3);
        });
        m_process.start(kReceiver, {title, dir});
    }
    ~ForeignReceiver()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    bool listening()
    {
        // Standard error is added up across calls because the listening line may come in pieces;
        // the test polls this method until the line appears.
        m_err += m_process.readAllStandardError();
        return m_err.contains("listening on");
    }
    // What it printed, once it has been stopped.
    QByteArray received()
    {
        // Killing the process first makes its output final, so an empty result means the receiver
        // printed nothing up to this point.
        m_process.kill();
        m_process.waitForFinished();
        return m_process.readAllStandardOutput();
    }

private:
    QProcess m_process;
    QByteArray m_err;
};

} // namespace

class TestCopyDataSocket : public QObject {
    Q_OBJECT
private slots:
    void receiverOfAnotherUserGetsNothing_data()
    {
        QTest::addColumn<bool>("throughLink");
        // Two ways to reach the foreign socket: the sink looks in the shared sticky folder itself,
        // or in a private folder that holds a link to that socket.
        QTest::newRow("socket in a sticky shared folder") << false;
        QTest::newRow("link in a private folder to the socket") << true;
    }
    void receiverOfAnotherUserGetsNothing()
    {
        QFETCH(bool, throughLink);
        if (geteuid() != 0)
            QSKIP("starting a receiver as another user needs the superuser");
        QTemporaryDir shared;
        // World-writable and sticky, so the receiver of the other user can create its socket here.
        QVERIFY(chmod(shared.path().toLocal8Bit().constData(), 01777) == 0);
        const QString title = QStringLiteral("Gate");
        ForeignReceiver receiver(title, shared.path());
        QTRY_VERIFY_WITH_TIMEOUT(receiver.listening(), 20000);
        QTemporaryDir own;
        if (throughLink)
            QVERIFY(QFile::link(copydata::socketPath(shared.path(), title), copydata::socketPath(own.path(), title)));
        const auto sink = makeCopyDataSink(throughLink ? own.path() : shared.path());
        // Through the link the private folder is accepted, so the socket behind it must be
        // refused. In the shared sticky folder, sharedFolderRules shows a socket of this user is
        // accepted, so the foreign owner is what turns the folder into UnsafeFolder.
        QCOMPARE(sink->send(title, 7, recordOf(1, QStringLiteral("20231234"))),
                 throughLink ? CopyDataResult::Refused : CopyDataResult::UnsafeFolder);
        // Whichever result send gave, no record reached the other user's receiver.
        QCOMPARE(receiver.received(), QByteArray());
    }

    void sharedFolderRules()
    {
        QTemporaryDir dir;
        const QByteArray path = dir.path().toLocal8Bit();
        QLocalServer server;
        QVERIFY(server.listen(copydata::socketPath(dir.path(), "Gate")));
        // The sink is made before the mode changes, so each send below checks the folder again.
        const auto sink = makeCopyDataSink(dir.path());
        // 0777 gives UnsafeFolder, 0775 still does because the group can write, and only 01777
        // with our own socket is accepted.
        QVERIFY(chmod(path.constData(), 0777) == 0); // others may put a socket here
        QCOMPARE(sink->send("Gate", 7, recordOf(1, "1")), CopyDataResult::UnsafeFolder);
        QVERIFY(chmod(path.constData(), 0775) == 0);
        QCOMPARE(sink->send("Gate", 7, recordOf(1, "1")), CopyDataResult::UnsafeFolder);
        QVERIFY(chmod(path.constData(), 01777) == 0); // sticky, and the socket is ours
        // The folder passes, and the local server never answers, so the result is NotAnswering.
        QCOMPARE(sink->send("Gate", 7, recordOf(1, "1")), CopyDataResult::NotAnswering);
    }

    void silentReceiverIsNotAnswering()
    {
        QTemporaryDir dir;
        QLocalServer server; // accepts, reads, never answers
        QVERIFY(server.listen(copydata::socketPath(dir.path(), "Gate")));
        const auto sink = makeCopyDataSink(dir.path());
        QCOMPARE(sink->send("Gate", 7, recordOf(1, "1")), CopyDataResult::NotAnswering);
        // A second send after a silent one also returns, so one silent receiver does not hold up
        // later records.
        QCOMPARE(sink->send("Gate", 7, recordOf(1, "2")), CopyDataResult::NotAnswering);
    }

    void defaultFolderIsPrivate()
    {
        // Removing the variable makes defaultSocketDir find its folder some other way, and that
        // folder must still be private.
        qunsetenv("XDG_RUNTIME_DIR");
        const QString dir = copydata::defaultSocketDir();
        QVERIFY(!dir.isEmpty());
        struct stat st {};
        QVERIFY(lstat(dir.toLocal8Bit().constData(), &st) == 0);
        QVERIFY(S_ISDIR(st.st_mode));
        QCOMPARE(st.st_uid, geteuid());
        // No group or other permission bits may be set.
        QCOMPARE(st.st_mode & 077, mode_t(0));
    }

    void socketNames()
    {
        // The space in the title becomes %20 in the socket name.
        QCOMPARE(copydata::socketPath("/run/x", "Gate App"), QStringLiteral("/run/x/gatebridge-copydata-Gate%20App"));
        const QString longTitle(200, u'가');
        // Two hundred Hangul syllables would give a very long name; the path stays under 100
        // characters so it fits in a Unix socket address.
        QVERIFY(copydata::socketPath("/run/x", longTitle).size() < 100);
        // Titles that differ only at their end still get different paths, so a long title is not
        // just cut short.
        QVERIFY(copydata::socketPath("/run/x", longTitle) != copydata::socketPath("/run/x", longTitle + u'!'));
    }
};

QTEST_GUILESS_MAIN(TestCopyDataSocket)
#include "test_copy_data_socket.moc"
