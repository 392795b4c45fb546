// The self-check against a configuration with a good and a broken part of every kind: real
// pseudo-terminals, SQLite over ODBC, the loopback HTTP server, a local copy-data receiver.
#include "http_server.h"
#include "ops/check_delivery.h"
#include "ops/check_ini.h"
#include "ops/check_ports.h"
#include "ops/check_sources.h"
#include "ops/check_table.h"
#include "ops/run_check.h"
#include "platform/copy_data_socket.h"
#include "pty_reader.h"
#include "sqlite_file.h"
#include "temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Status = CheckRow::Status;

const CheckRow *rowOf(const CheckTable &table, const QString &thing)
{
    for (const CheckRow &row : table.rows())
        if (row.thing == thing)
            return &row;
    return nullptr;
}

#define COMPARE_ROW(table, thing, expected)                                                                    \
    do {                                                                                                       \
        const CheckRow *row_ = rowOf(table, thing);                                                            \
        QVERIFY2(row_, qPrintable(QStringLiteral("no row ") + thing));                                         \
        QVERIFY2(row_->status == expected, qPrintable(thing + QStringLiteral(": ") + statusName(row_->status)  \
                                                      + u' ' + row_->reason));                                \
    } while (false)

// An INI file of the ANSI code page; `lines` as they stand in it.
void writeIni(TempHome &home, const QStringList &lines)
{
    home.write(QStringLiteral("TOLVANEX.ini"), home.ctx.codec.encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

} // namespace

class TestCheck : public QObject {
    Q_OBJECT
private slots:
    void iniFile_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("file");
        QTest::addColumn<int>("keys");
        QTest::addColumn<int>("values");
        const QStringList good{"[KESSARO]", "LIB_NAME=서강대학교", "바코드가공사용=N", "USE_DENY_BLOCK=Y",
                               "[LOCAL]", "REPEAT_SUPPRESS_MS=1500", "KEYSTROKE_BACKEND=stdout"};
        QTest::newRow("good") << good << false << int(Status::Ok) << int(Status::Ok) << int(Status::Ok);
        QTest::newRow("read-only") << good << true << int(Status::Fail) << int(Status::Ok) << int(Status::Ok);
        QTest::newRow("unknown keys") << (good + QStringList{"REPEAT_SUPRESS_MS=1500", "[KESSARO]", "LIBNAME=x"})
                                      << false << int(Status::Ok) << int(Status::Fail) << int(Status::Ok);
        QTest::newRow("flag the service reads as off")
            << QStringList{"[KESSARO]", "포트전송=yes"} << false << int(Status::Ok) << int(Status::Ok) << int(Status::Fail);
        QTest::newRow("number not understood")
            << QStringList{"[LOCAL]", "REPEAT_SUPPRESS_MS=1.5s"} << false << int(Status::Ok) << int(Status::Ok) << int(Status::Fail);
        QTest::newRow("value cut") << QStringList{"[KESSARO]", "SQL1=" + QString(1000, u'x')} << false << int(Status::Ok)
                                   << int(Status::Ok) << int(Status::Fail);
    }
    void iniFile()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, readOnly);
        TempHome home;
        writeIni(home, lines);
        const QByteArray before = home.read(QStringLiteral("TOLVANEX.ini"));
        if (readOnly)
            QFile::setPermissions(home.ctx.iniPath(), QFile::ReadOwner | QFile::ReadGroup);
        CheckTable table;
        checkIniFile(table, home.ctx);
        QTEST(int(rowOf(table, "INI file")->status), "file");
        QTEST(int(rowOf(table, "INI keys")->status), "keys");
        QTEST(int(rowOf(table, "INI values")->status), "values");
        QCOMPARE(home.read(QStringLiteral("TOLVANEX.ini")), before);
    }

    void missingIniFails()
    {
        TempHome home;
        CheckTable table;
        checkIniFile(table, home.ctx);
        COMPARE_ROW(table, "INI file", Status::Fail);
        QVERIFY(!QFile::exists(home.ctx.iniPath()));
    }

    void ports()
    {
        TempHome home;
        QTemporaryDir devices;
        PtyReader rf(devices.path(), 3);
        QFile::link(devices.filePath(QStringLiteral("gone")), devices.filePath(QStringLiteral("com4")));
        home.ctx.local.insert(QStringLiteral("SERIAL_DEVICE_DIR"), devices.path());
        Settings &s = home.ctx.settings;
        s.COM_PORT = QStringLiteral("3");
        s.SETTING = QStringLiteral("9600,N,8,1");
        s.COM_PORT_MO = QStringLiteral("4");
        s.SETTING_MO = QStringLiteral("9600,N,8,1");
        s.COM_PORT_BA = QStringLiteral("3");
        s.SETTING_BA = QStringLiteral("9600,X,8,1");
        CheckTable table;
        checkPorts(table, home.ctx);
        COMPARE_ROW(table, "RF port 3", Status::Ok);
        COMPARE_ROW(table, "mobile port 4", Status::Fail);
        COMPARE_ROW(table, "barcode port 3", Status::Fail);
        rf.send("12");
        QCOMPARE(rf.receive(1, 50), QByteArray()); // nothing was written to the reader
    }

    // The service (or another program) has the port open: the check cannot have it.
    void portHeldByAnotherProgram()
    {
        TempHome home;
        QTemporaryDir devices;
        PtyReader reader(devices.path(), 2);
        home.ctx.local.insert(QStringLiteral("SERIAL_DEVICE_DIR"), devices.path());
        home.ctx.settings.COM_PORT = QStringLiteral("2");
        QProcess holder; // another program with the device as its standard input
        holder.setStandardInputFile(reader.portPath());
        holder.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        QVERIFY(holder.waitForStarted());
        CheckTable table;
        checkPorts(table, home.ctx);
        holder.kill();
        holder.waitForFinished();
        COMPARE_ROW(table, "RF port 2", Status::Fail);
        QVERIFY(rowOf(table, "RF port 2")->reason.contains(QStringLiteral("held by sleep")));
    }

    // gatebridge-sim keeps both ends of its pseudo-terminal open: it is the device, no holder.
    void simulatedReaderIsNoHolder()
    {
        TempHome home;
        QTemporaryDir devices;
        QProcess sim;
        sim.start(QStringLiteral(GATEBRIDGE_BIN_DIR "/tools/gatebridge-sim/gatebridge-sim"),
                  {QStringLiteral("--link"), devices.filePath(QStringLiteral("com5"))});
        QVERIFY(sim.waitForReadyRead(60000)); // it names its device once it is there
        home.ctx.local.insert(QStringLiteral("SERIAL_DEVICE_DIR"), devices.path());
        home.ctx.settings.COM_PORT = QStringLiteral("5");
        CheckTable table;
        checkPorts(table, home.ctx);
        sim.closeWriteChannel();
        sim.waitForFinished(30000);
        COMPARE_ROW(table, "RF port 5", Status::Ok);
    }

    void dataSources()
    {
        TempHome home;
        SqliteFile db;
        db.exec({QStringLiteral("CREATE TABLE users (id TEXT, name TEXT)")});
        QTemporaryDir elsewhere;
        Settings &s = home.ctx.settings; // DSN3 keeps its default "DSN=;"
        s.DSN1 = db.connection();
        s.DSN2 = QStringLiteral("DRIVER=SQLite3;Database=") + elsewhere.filePath(QStringLiteral("none.db"))
                 + QStringLiteral(";NoCreat=1;");
        s.SQL1 = QStringLiteral("SELECT name FROM users WHERE id = '#USER_ID#'");
        s.BLOCK_SQL = QStringLiteral("SELECT code FROM blocks WHERE id = '#USER_ID#'");
        CheckTable table;
        checkDataSources(table, home.ctx);
        COMPARE_ROW(table, "data source DSN1", Status::Ok);
        COMPARE_ROW(table, "data source DSN2", Status::Fail);
        COMPARE_ROW(table, "data source DSN3", Status::Skip);
        COMPARE_ROW(table, "query SQL1", Status::Ok);
        COMPARE_ROW(table, "query BLOCK_SQL", Status::Fail);
    }

    void webAddresses()
    {
        TempHome home;
        home.ctx.clock = std::make_shared<SystemClock>(); // the waits end on real time
        LocalHttpServer good, silent;
        good.answerAll({404, "not here"});
        silent.answerAll({200, {}, 0, LocalHttpServer::Reply::Mode::Never});
        home.ctx.settings.URL1 = good.base() + QStringLiteral("/haksa");
        home.ctx.local.insert(QStringLiteral("QR_AUTH_URL"), QStringLiteral("127.0.0.1:1"));
        CheckTable table;
        checkWebAddresses(table, home.ctx);
        COMPARE_ROW(table, "web address URL1", Status::Ok);
        COMPARE_ROW(table, "web address QR_AUTH_URL", Status::Fail);
        QCOMPARE(good.requestLines, QList<QByteArray>{"GET /haksa HTTP/1.1"});

        home.ctx.settings.URL1 = silent.base();
        home.ctx.local.insert(QStringLiteral("WEB_TIMEOUT_SEC"), QStringLiteral("1"));
        home.ctx.local.remove(QStringLiteral("QR_AUTH_URL"));
        CheckTable late;
        checkWebAddresses(late, home.ctx);
        COMPARE_ROW(late, "web address URL1", Status::Fail);
        COMPARE_ROW(late, "web address QR_AUTH_URL", Status::Skip);
    }

    void copyDataDelivery()
    {
        TempHome home;
        QTemporaryDir sockets;
        QFile::setPermissions(sockets.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        home.ctx.local.insert(QStringLiteral("COPYDATA_SOCKET_DIR"), sockets.path());
        home.ctx.settings.S_LOCKER_YN = QStringLiteral("Y");
        home.ctx.settings.S_LOCKER_NAME = QStringLiteral("Gate App");
        QLocalServer receiver;
        QVERIFY(receiver.listen(copydata::socketPath(sockets.path(), QStringLiteral("Gate App"))));
        CheckTable present;
        checkDelivery(present, home.ctx);
        COMPARE_ROW(present, "copy-data delivery", Status::Ok);
        QVERIFY(receiver.hasPendingConnections() || receiver.waitForNewConnection(30000));
        QLocalSocket *peer = receiver.nextPendingConnection();
        QVERIFY(peer);
        QVERIFY(peer->state() == QLocalSocket::UnconnectedState || peer->waitForDisconnected(30000));
        QCOMPARE(peer->readAll(), QByteArray()); // the check sent nothing

        home.ctx.settings.S_LOCKER_NAME = QStringLiteral("Other App");
        CheckTable absent;
        checkDelivery(absent, home.ctx);
        COMPARE_ROW(absent, "copy-data delivery", Status::Fail);
    }

    void keystrokeDelivery()
    {
        TempHome home;
        const QByteArray display = qgetenv("GATEBRIDGE_TEST_DISPLAY");
        qputenv("DISPLAY", ":9999");
        CheckTable none;
        checkDelivery(none, home.ctx);
        COMPARE_ROW(none, "keystroke delivery", Status::Fail);
        if (display.isEmpty())
            QSKIP("GATEBRIDGE_TEST_DISPLAY names no X server");
        qputenv("DISPLAY", display);
        CheckTable xtest;
        checkDelivery(xtest, home.ctx);
        COMPARE_ROW(xtest, "keystroke delivery", Status::Ok);
    }

    void logFolder()
    {
        TempHome home;
        CheckTable good;
        checkLogFolder(good, home.ctx);
        COMPARE_ROW(good, "log folder", Status::Ok);
        home.ctx.home = home.path(QStringLiteral("no such folder"));
        CheckTable broken;
        checkLogFolder(broken, home.ctx);
        COMPARE_ROW(broken, "log folder", Status::Fail);
    }

    void captureFolder_data()
    {
        QTest::addColumn<QString>("captureDir");
        QTest::addColumn<int>("status");
        QTest::newRow("not set") << QString() << int(Status::Skip);
        QTest::newRow("made at the first read") << "captures/today" << int(Status::Ok);
        QTest::newRow("below a file") << "TOLVANEX.ini/captures" << int(Status::Fail);
#ifndef Q_OS_WIN
        QTest::newRow("others can write it") << "open" << int(Status::Fail);
#endif
    }
    void captureFolder()
    {
        QFETCH(QString, captureDir);
        TempHome home;
        home.write(QStringLiteral("TOLVANEX.ini"), "[KESSARO]\r\n");
        if (captureDir == u"open") {
            QVERIFY(QDir().mkpath(home.path(captureDir)));
            QVERIFY(QFile::setPermissions(home.path(captureDir), QFileDevice::Permissions(0x7777)));
        }
        if (!captureDir.isNull())
            home.ctx.local.insert(QStringLiteral("CAPTURE_DIR"), captureDir);
        CheckTable table;
        checkCaptureFolder(table, home.ctx);
        QTEST(int(rowOf(table, "capture folder")->status), "status");
        QVERIFY(!QFileInfo::exists(home.path(QStringLiteral("captures")))); // nothing made
    }

    // The whole check over a home: JSON rows, exit status 1 on a failure, the file untouched.
    void wholeCheckAsJson()
    {
        TempHome home;
        QTemporaryDir devices;
        PtyReader reader(devices.path(), 1);
        writeIni(home, {"[KESSARO]", "LIB_NAME=서강대학교", "[LOCAL]", "SERIAL_DEVICE_DIR=" + devices.path(),
                        "KEYSTROKE_BACKEND=none"});
        const QByteArray before = home.read(QStringLiteral("TOLVANEX.ini"));
        QByteArray out;
        const int status = runCheck(home.ctx.home, home.ctx.exeName, true, out);
        const QJsonObject all = QJsonDocument::fromJson(out).object();
        QCOMPARE(all.value("ok").toBool(), status == 0);
        QStringList things;
        for (const QJsonValue &row : all.value("rows").toArray())
            things << row.toObject().value("thing").toString() + u'=' + row.toObject().value("status").toString();
        QVERIFY2(things.contains("RF port 1=OK"), qPrintable(things.join(u' ')));
        QVERIFY(things.contains("keystroke delivery=SKIP"));
        QVERIFY(things.contains("data source DSN1=SKIP"));
        QVERIFY2(status == 0, out.constData());
        QCOMPARE(home.read(QStringLiteral("TOLVANEX.ini")), before);
    }
};

QTEST_GUILESS_MAIN(TestCheck)
#include "test_check.moc"
