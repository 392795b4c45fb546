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
#include "platform/instance_request.h"
#include "platform/serial_port_control.h"
#include "startup/write_log.h"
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
#include <QRegularExpression>
#include <QTest>
#include <sys/stat.h>

namespace {

using Status = CheckRow::Status;

// Looks up the row for `thing` and fails with "no row" if the table has none. Otherwise it
// compares the status, and a mismatch prints the thing, the status it got and that row's reason.
// QVERIFY2 returns from the test on failure, so `row_` is dereferenced only when it is non-null.
// The do/while(false) makes the macro one statement, so it is safe after an unbraced `if`.
#define COMPARE_ROW(table, thing, expected)                                                                    \
    do {                                                                                                       \
        const CheckRow *row_ = (table).row(thing);                                                            \
        QVERIFY2(row_, qPrintable(QStringLiteral("no row ") + thing));                                         \
        QVERIFY2(row_->status == expected, qPrintable(thing + QStringLiteral(": ") + statusName(row_->status)  \
                                                      + u' ' + row_->reason));                                \
    } while (false)

// An INI file of the ANSI code page; `lines` as they stand in it.
void writeIni(TempHome &home, const QStringList &lines)
{
    // Every line, the last one included, ends in CRLF. The text goes through the context's codec,
    // so the non-ASCII keys and values reach the file as code-page bytes, the way the check reads
    // them.
    home.write(QStringLiteral("TOLVANEX.ini"), home.ctx.codec.encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

// The RF reader on port 2, a pseudo-terminal; the other readers not used.
struct RfOnPort2 {
    // Members are built in declaration order, so `devices` exists before `reader` takes its path;
    // listing `reader` above `devices` would hand it the path of an unbuilt folder.
    TempHome home;
    QTemporaryDir devices;
    PtyReader reader{devices.path(), 2};
    // Points the serial device folder at the temporary one and sets COM_PORT to "2", so the table
    // gets an "RF port 2" row for the pseudo-terminal.
    RfOnPort2()
    {
        home.ctx.local.insert(QStringLiteral("SERIAL_DEVICE_DIR"), devices.path());
        home.ctx.settings.COM_PORT = QStringLiteral("2");
    }
};

} // namespace

class TestCheck : public QObject {
    Q_OBJECT
private slots:
    void iniFile_data()
    {
        // Each row gives the INI lines, whether to take away write permission, and the expected
        // status of the "INI file", "INI keys" and "INI values" rows.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("file");
        QTest::addColumn<int>("keys");
        QTest::addColumn<int>("values");
        const QStringList good{"[KESSARO]", "LIB_NAME=서강대학교", "바코드가공사용=N", "USE_DENY_BLOCK=Y",
                               "[LOCAL]", "REPEAT_SUPPRESS_MS=1500", "KEYSTROKE_BACKEND=stdout"};
        QTest::newRow("good") << good << false << int(Status::Ok) << int(Status::Ok) << int(Status::Ok);
        // The same good file made read-only lowers only the file row, to Warn; keys and values
        // stay Ok.
        QTest::newRow("read-only: cannot be saved") << good << true << int(Status::Warn) << int(Status::Ok) << int(Status::Ok);
        // Adds REPEAT_SUPRESS_MS to [LOCAL] and LIBNAME under a second [KESSARO] header; neither
        // is a key the check knows, so only the keys row fails.
        QTest::newRow("unknown keys") << (good + QStringList{"REPEAT_SUPRESS_MS=1500", "[KESSARO]", "LIBNAME=x"})
                                      << false << int(Status::Ok) << int(Status::Fail) << int(Status::Ok);
        QTest::newRow("flag the service reads as off")
            << QStringList{"[KESSARO]", "포트전송=yes"} << false << int(Status::Ok) << int(Status::Ok) << int(Status::Fail);
        QTest::newRow("number not understood")
            << QStringList{"[LOCAL]", "REPEAT_SUPPRESS_MS=1.5s"} << false << int(Status::Ok) << int(Status::Ok) << int(Status::Fail);
        // A 1000-character SQL1 passes as a known key but fails the values row, as the row name
        // says, because it is cut.
        QTest::newRow("value cut") << QStringList{"[KESSARO]", "SQL1=" + QString(1000, u'x')} << false << int(Status::Ok)
                                   << int(Status::Ok) << int(Status::Fail);
    }
    void iniFile()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, readOnly);
        TempHome home;
        writeIni(home, lines);
        // The bytes before the check are kept so the last comparison can show the check did not
        // rewrite the INI, whatever it found.
        const QByteArray before = home.read(QStringLiteral("TOLVANEX.ini"));
        if (readOnly)
            QFile::setPermissions(home.ctx.iniPath(), QFile::ReadOwner | QFile::ReadGroup);
        CheckTable table;
        checkIniFile(table, home.ctx);
        QTEST(int(table.row("INI file")->status), "file");
        QTEST(int(table.row("INI keys")->status), "keys");
        QTEST(int(table.row("INI values")->status), "values");
        QCOMPARE(home.read(QStringLiteral("TOLVANEX.ini")), before);
    }

    void missingIniFails()
    {
        TempHome home;
        CheckTable table;
        checkIniFile(table, home.ctx);
        COMPARE_ROW(table, "INI file", Status::Fail);
        // The failing check must also leave no new INI behind.
        QVERIFY(!QFile::exists(home.ctx.iniPath()));
    }

    void ports()
    {
        TempHome home;
        QTemporaryDir devices;
        PtyReader rf(devices.path(), 3);
        // com4 is a symbolic link to a file that does not exist, so the mobile port has a link
        // that leads nowhere.
        QFile::link(devices.filePath(QStringLiteral("gone")), devices.filePath(QStringLiteral("com4")));
        home.ctx.local.insert(QStringLiteral("SERIAL_DEVICE_DIR"), devices.path());
        Settings &s = home.ctx.settings;
        s.COM_PORT = QStringLiteral("3");
        s.SETTING = QStringLiteral("9600,N,8,1");
        s.COM_PORT_MO = QStringLiteral("4");
        s.SETTING_MO = QStringLiteral("9600,N,8,1");
        // The barcode port both shares port 3 with RF and has the parity letter X. The test checks
        // only that its row fails, not which of the two is named.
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

    // Ports as the service takes them: not used, shared, without a link, in a folder another
    // user could plant a device in.
    void portRules_data()
    {
        // The ports are in the order RF, mobile, barcode. folderMode is applied to the device
        // folder with chmod. A status of -1 accepts either Warn or Fail.
        QTest::addColumn<QStringList>("ports"); // RF, mobile, barcode
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        QTest::newRow("0 is not used") << QStringList{"0", "1", "2"} << 0700 << "RF port 0" << int(Status::Skip) << "not used";
        QTest::newRow("사용안함 is not used") << QStringList{"1", "사용안함", "2"} << 0700 << "mobile port 사용안함"
                                          << int(Status::Skip) << "not used";
        QTest::newRow("two readers on one port") << QStringList{"1", "2", "1"} << 0700 << "barcode port 1" << int(Status::Fail)
                                                 << "is also the RF port";
        // Port 7 has no com7 link in the folder, and the expected reason names /dev/ttyS6 as the
        // device the service uses instead. %1 is filled with the device folder before the match.
        QTest::newRow("no link: the fallback named") << QStringList{"1", "2", "7"} << 0700 << "barcode port 7"
                                                     << -1 << "no link com7 in %1, the service falls back to /dev/ttyS6";
        // 01777 lets every user write the folder; the sticky bit does not stop new files being
        // made, so RF port 1 fails.
        QTest::newRow("folder others can write") << QStringList{"1", "2", "0"} << 01777 << "RF port 1" << int(Status::Fail)
                                                 << "can be written by other users";
    }
    void portRules()
    {
        QFETCH(QStringList, ports);
        QFETCH(int, folderMode);
        QFETCH(QString, row);
        QFETCH(int, status);
        QFETCH(QString, reason);
        TempHome home;
        QTemporaryDir devices;
        // Two pseudo-terminals give the folder com1 and com2, so ports 1 and 2 exist in every row.
        PtyReader first(devices.path(), 1), second(devices.path(), 2);
        QVERIFY(::chmod(QFile::encodeName(devices.path()).constData(), mode_t(folderMode)) == 0);
        home.ctx.local.insert(QStringLiteral("SERIAL_DEVICE_DIR"), devices.path());
        home.ctx.settings.COM_PORT = ports[0];
        home.ctx.settings.COM_PORT_MO = ports[1];
        home.ctx.settings.COM_PORT_BA = ports[2];
        CheckTable table;
        checkPorts(table, home.ctx);
        const CheckRow *checked = table.row(row);
        QVERIFY(checked);
        // `arg` fills %1 only in the fallback row; the other expected reasons contain no %1.
        QVERIFY2(checked->reason.contains(reason.arg(devices.path())), qPrintable(checked->reason));
        if (status >= 0)
            QCOMPARE(int(checked->status), status);
        else // WARN where the fallback device opens, FAIL where this machine has none
            QVERIFY(checked->status == Status::Warn || checked->status == Status::Fail);
    }

    // The port the running service holds is no fault: the check asks the service, not the port.
    void portOfTheRunningService()
    {
        RfOnPort2 f;
        // Opens port 2 as the service would, so the device really is held while the check runs.
        SerialPortControl held(QStringLiteral("comReadRF"));
        held.setDeviceDir(f.devices.path());
        held.open(QStringLiteral("2"), QStringLiteral("9600,N,8,1"));
        const QJsonObject rf{{"reader", "rf"}, {"port", "open"}, {"device", f.devices.filePath(QStringLiteral("com2"))}};
        StatusServer service(statusSocketName(f.home.ctx.home));
        service.publish({{"status json", QJsonDocument(QJsonObject{{"pid", 4242}, {"readers", QJsonArray{rf}}}).toJson()}});
        // Waits up to 30 s until the status socket answers, so the check cannot run before the
        // service can be asked.
        QTRY_VERIFY_WITH_TIMEOUT(askRunningInstance(f.home.ctx.home, "status json").has_value(), 30000);
        CheckTable table;
        checkPorts(table, f.home.ctx);
        COMPARE_ROW(table, "RF port 2", Status::Ok);
        QVERIFY2(table.row("RF port 2")->reason.endsWith("in use by the running service, pid 4242"),
                 qPrintable(table.row("RF port 2")->reason));
    }

    // The service (or another program) has the port open: the check cannot have it.
    void portHeldByAnotherProgram()
    {
        RfOnPort2 f;
        QProcess holder; // another program with the device as its standard input
        holder.setStandardInputFile(f.reader.portPath());
        // `sleep` gets the pseudo-terminal as its standard input, so it keeps the device open for
        // as long as it runs.
        holder.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        QVERIFY(holder.waitForStarted());
        CheckTable table;
        checkPorts(table, f.home.ctx);
        // The holder is stopped before the comparisons, so it ends even when a failed comparison
        // returns early.
        holder.kill();
        holder.waitForFinished();
        COMPARE_ROW(table, "RF port 2", Status::Fail);
        QVERIFY(table.row("RF port 2")->reason.contains(QStringLiteral("in use by sleep")));
    }

    // gatebridge-sim keeps both ends of its pseudo-terminal open: it is the device, no holder.
    void simulatedReaderIsNoHolder()
    {
        TempHome home;
        QTemporaryDir devices;
        QProcess sim;
        sim.start(QStringLiteral(GATEBRIDGE_BIN_DIR "/tools/gatebridge-sim/gatebridge-sim"),
                  {QStringLiteral("--link"), devices.filePath(QStringLiteral("com5"))});
        // Waits up to 60 s for the tool's first output, so com5 exists before the check looks for
        // it.
        QVERIFY(sim.waitForReadyRead(60000)); // it names its device once it is there
        home.ctx.local.insert(QStringLiteral("SERIAL_DEVICE_DIR"), devices.path());
        home.ctx.settings.COM_PORT = QStringLiteral("5");
        CheckTable table;
        checkPorts(table, home.ctx);
        // Closes the tool's standard input and gives it up to 30 s to end before the row is
        // compared.
        sim.closeWriteChannel();
        sim.waitForFinished(30000);
        COMPARE_ROW(table, "RF port 5", Status::Ok);
    }

    void dataSources()
    {
        TempHome home;
        SqliteFile db;
        // SQL1 reads `users`, which exists here, while BLOCK_SQL reads `blocks`, which this
        // database lacks, so one query passes and the other fails.
        db.exec({QStringLiteral("CREATE TABLE users (id TEXT, name TEXT)")});
        QTemporaryDir elsewhere;
        Settings &s = home.ctx.settings; // DSN3 keeps its default "DSN=;"
        s.DSN1 = db.connection();
        // With NoCreat=1 the SQLite driver does not create the missing file in an empty folder, so
        // DSN2 cannot connect.
        s.DSN2 = QStringLiteral("DRIVER=SQLite3;Database=") + elsewhere.filePath(QStringLiteral("none.db"))
                 + QStringLiteral(";NoCreat=1;");
        s.SQL1 = QStringLiteral("SELECT name FROM users WHERE id = '#USER_ID#'");
        s.BLOCK_SQL = QStringLiteral("SELECT code FROM blocks WHERE id = '#USER_ID#'");
        CheckTable table;
        checkDataSources(table, home.ctx);
        COMPARE_ROW(table, "data source DSN1", Status::Ok);
        COMPARE_ROW(table, "data source DSN2", Status::Fail);
        // The reason opens with the DSN name and its connection string in brackets, and the
        // driver's own message follows the colon.
        QVERIFY(table.row("data source DSN2")->reason.startsWith("[DSN2 " + s.DSN2 + "] does not connect: "));
        COMPARE_ROW(table, "data source DSN3", Status::Skip);
        COMPARE_ROW(table, "query SQL1", Status::Ok);
        COMPARE_ROW(table, "query BLOCK_SQL", Status::Fail);

        // A data source that does not connect is tried once: the queries on it are not.
        s.DSN1 = s.DSN2;
        CheckTable gone;
        checkDataSources(gone, home.ctx);
        COMPARE_ROW(gone, "data source DSN1", Status::Fail);
        COMPARE_ROW(gone, "query SQL1", Status::Skip);
        QCOMPARE(gone.row("query SQL1")->reason, QStringLiteral("DSN1 does not connect"));
        // Each reason names a DSN, yet the two rows' reasons are equal, so one connection
        // attempt's result is reported for both data sources.
        QCOMPARE(gone.row("data source DSN2")->reason, gone.row("data source DSN1")->reason);
    }

    void webAddresses()
    {
        TempHome home;
        // The later case waits for a timeout that has to pass on the wall clock, so a fake clock
        // would not let it end.
        home.ctx.clock = std::make_shared<SystemClock>(); // the waits end on real time
        LocalHttpServer good, silent;
        // The server answers 404, yet URL1 is expected to be Ok: any HTTP answer shows the address
        // is reachable.
        good.answerAll({404, "not here"});
        silent.answerAll({200, {}, 0, LocalHttpServer::Reply::Mode::Never});
        home.ctx.settings.URL1 = good.base() + QStringLiteral("/haksa");
        // Port 1 on the loopback address has no listener in this test, so the connection fails.
        home.ctx.local.insert(QStringLiteral("QR_AUTH_URL"), QStringLiteral("127.0.0.1:1"));
        CheckTable table;
        checkWebAddresses(table, home.ctx);
        COMPARE_ROW(table, "web address URL1", Status::Ok);
        COMPARE_ROW(table, "web address QR_AUTH_URL", Status::Fail);
        // Exactly one request went out, a GET for the path of URL1.
        QCOMPARE(good.requestLines, QList<QByteArray>{"GET /haksa HTTP/1.1"});

        home.ctx.settings.URL1 = silent.base();
        // With a one-second limit, the server that never answers fails URL1 after about a second.
        home.ctx.local.insert(QStringLiteral("WEB_TIMEOUT_SEC"), QStringLiteral("1"));
        // With QR_AUTH_URL unset, its row is Skip rather than Fail.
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
        // The socket folder is made owner-only (0700) before the receiver listens in it.
        QFile::setPermissions(sockets.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        home.ctx.local.insert(QStringLiteral("COPYDATA_SOCKET_DIR"), sockets.path());
        // S_LOCKER_YN=Y turns copy-data delivery on. The socket path comes from the folder and
        // S_LOCKER_NAME, so renaming the target later points at a socket nobody listens on.
        home.ctx.settings.S_LOCKER_YN = QStringLiteral("Y");
        home.ctx.settings.S_LOCKER_NAME = QStringLiteral("Gate App");
        QLocalServer receiver;
        QVERIFY(receiver.listen(copydata::socketPath(sockets.path(), QStringLiteral("Gate App"))));
        CheckTable present;
        checkDelivery(present, home.ctx);
        COMPARE_ROW(present, "copy-data delivery", Status::Ok);
        // The check's connection may already be queued, so the wait runs only when it is not.
        QVERIFY(receiver.hasPendingConnections() || receiver.waitForNewConnection(30000));
        QLocalSocket *peer = receiver.nextPendingConnection();
        QVERIFY(peer);
        // The peer must close its end; reading only after that means every byte it might have sent
        // is there.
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
        // Display 9999 is expected to have no X server, so keystroke delivery has nowhere to go
        // and fails.
        qputenv("DISPLAY", ":9999");
        CheckTable none;
        checkDelivery(none, home.ctx);
        COMPARE_ROW(none, "keystroke delivery", Status::Fail);
        // The failing half runs on every machine; the passing half needs a real display named by
        // the environment.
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
        // A folder made at the path of today's log file means the log cannot be written there.
        QVERIFY(QDir().mkpath(logFilePath(home.ctx))); // today's log is a folder
        CheckTable folder;
        checkLogFolder(folder, home.ctx);
        COMPARE_ROW(folder, "log folder", Status::Fail);
        // A home folder that does not exist must fail the log row as well.
        home.ctx.home = home.path(QStringLiteral("no such folder"));
        CheckTable broken;
        checkLogFolder(broken, home.ctx);
        COMPARE_ROW(broken, "log folder", Status::Fail);
    }

    void captureFolder_data()
    {
        QTest::addColumn<QString>("captureDir");
        QTest::addColumn<int>("status");
        // A null string leaves CAPTURE_DIR unset, which gives Skip; the isNull test below keeps
        // this apart from an empty value.
        QTest::newRow("not set") << QString() << int(Status::Skip);
        QTest::newRow("made at the first read") << "captures/today" << int(Status::Ok);
        // The path runs through the INI file, which is a file and not a folder, so nothing can be
        // made there.
        QTest::newRow("below a file") << "TOLVANEX.ini/captures" << int(Status::Fail);
#ifndef Q_OS_WIN
        QTest::newRow("others can write it") << "open" << int(Status::Fail);
#endif
    }
    void captureFolder()
    {
        QFETCH(QString, captureDir);
        TempHome home;
        // The INI must exist for the "below a file" row to place a path under a real file.
        home.write(QStringLiteral("TOLVANEX.ini"), "[KESSARO]\r\n");
        if (captureDir == u"open") {
            QVERIFY(QDir().mkpath(home.path(captureDir)));
            // 0x7777 sets every QFileDevice permission flag for owner, user, group and other, so
            // other users may write the folder.
            QVERIFY(QFile::setPermissions(home.path(captureDir), QFileDevice::Permissions(0x7777)));
        }
        if (!captureDir.isNull())
            home.ctx.local.insert(QStringLiteral("CAPTURE_DIR"), captureDir);
        CheckTable table;
        checkCaptureFolder(table, home.ctx);
        QTEST(int(table.row("capture folder")->status), "status");
        // Even the Ok row, whose folder is made only at the first read, must leave no captures
        // folder after the check.
        QVERIFY(!QFileInfo::exists(home.path(QStringLiteral("captures")))); // nothing made
    }

    // The whole check over a home: JSON rows, the exit status, the file untouched.
    void wholeCheckAsJson()
    {
        TempHome home;
        QTemporaryDir devices;
        PtyReader reader(devices.path(), 1);
        // Mobile and barcode are set to not used, keystrokes go nowhere, and no DSN is set, so
        // only the RF pseudo-terminal on port 1 is really checked.
        writeIni(home, {"[KESSARO]", "LIB_NAME=서강대학교", "COM_PORT_MO=0", "COM_PORT_BA=사용안함", "[LOCAL]",
                        "SERIAL_DEVICE_DIR=" + devices.path(), "KEYSTROKE_BACKEND=none"});
        const QByteArray before = home.read(QStringLiteral("TOLVANEX.ini"));
        QByteArray out;
        // `true` asks for JSON. All output is collected before parsing, because the writer may be
        // called more than once.
        const int status = runCheck(home.ctx.home, home.ctx.exeName, true, [&out](const QByteArray &bytes) { out += bytes; });
        const QJsonObject all = QJsonDocument::fromJson(out).object();
        // The JSON "ok" flag must match the exit status: true exactly when the status is 0.
        QCOMPARE(all.value("ok").toBool(), status == 0);
        QStringList things;
        for (const QJsonValue &row : all.value("rows").toArray())
            things << row.toObject().value("thing").toString() + u'=' + row.toObject().value("status").toString();
        QVERIFY2(things.contains("RF port 1=OK"), qPrintable(things.join(u' ')));
        QVERIFY(things.contains("mobile port 0=SKIP"));
        QVERIFY(things.contains("keystroke delivery=SKIP"));
        QVERIFY(things.contains("data source DSN1=SKIP"));
        // Status 0 means no row came out as Warn or Fail. On failure the whole JSON is shown.
        QVERIFY2(status == 0, out.constData());
        QCOMPARE(home.read(QStringLiteral("TOLVANEX.ini")), before);
    }

    // Rows are printed one by one as they are checked; a WARN exits 1, a FAIL 2.
    void exitStatusAndRowsAsChecked()
    {
        TempHome home;
        // Every port is 0 and the keystroke backend is none, so no row should be Warn or Fail.
        writeIni(home, {"[KESSARO]", "COM_PORT=0", "COM_PORT_MO=0", "COM_PORT_BA=0", "[LOCAL]", "KEYSTROKE_BACKEND=none"});
        QStringList printed;
        const auto print = [&printed](const QByteArray &row) { printed << QString::fromUtf8(row); };
        // `false` asks for plain text, and each call of `print` is collected as one printed row.
        QCOMPARE(runCheck(home.ctx.home, home.ctx.exeName, false, print), 0);
        QVERIFY(printed.size() > 10);
        for (const QString &row : printed)
            QVERIFY2(row.count(u'\n') == 1 && row.contains(QRegularExpression("^(OK|SKIP) +\\S")), qPrintable(row));
        // Taking away write permission turns the INI file row into Warn, which makes the exit
        // status 1.
        QFile::setPermissions(home.ctx.iniPath(), QFile::ReadOwner);
        QCOMPARE(runCheck(home.ctx.home, home.ctx.exeName, false, [](const QByteArray &) {}), 1);
        // Write permission is given back so that writeIni can replace the file.
        QFile::setPermissions(home.ctx.iniPath(), QFile::ReadOwner | QFile::WriteOwner);
        // A port value "x" is not understood, and the resulting FAIL gives exit status 2.
        writeIni(home, {"[KESSARO]", "COM_PORT=x", "[LOCAL]", "KEYSTROKE_BACKEND=none"});
        QCOMPARE(runCheck(home.ctx.home, home.ctx.exeName, false, [](const QByteArray &) {}), 2);
    }
};

// Runs the test object with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestCheck)
#include "test_check.moc"
