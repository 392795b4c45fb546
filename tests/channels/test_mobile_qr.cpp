// The QR table and time checks of the mobile channel, with the QR table in SQLite through
// the real ODBC driver and the clock fixed at 2024-05-01 12:00:00.
#include "frame_bytes.h"
#include "sqlite_file.h"
#include "startup/write_log.h"
#include "test_mobile_fixture.h"

#include <QTest>

namespace {

// Codes with a marker: 15 characters of payload, then the stamp they are valid until.
QByteArray marked(const char *marker, const char *stamp) { return QByteArray(marker) + "123456789012345" + stamp; }

} // namespace

class TestMobileQr : public QObject {
    Q_OBJECT

    SqliteFile m_db;

    void useQrTable(MobileFixture &f)
    {
        f.ctx.settings.DSN1 = m_db.connection();
        f.home.clock->time = QDateTime(QDate(2024, 5, 1), QTime(12, 0, 0));
        f.ctx.LogMode = LogFlag::File;
    }

private slots:
    void initTestCase()
    {
        m_db.exec({"CREATE TABLE IDCARD_QR (QR_CODE TEXT, PID TEXT)",
                   "INSERT INTO IDCARD_QR VALUES ('Q20240501115700', ' P1 ')",
                   "INSERT INTO IDCARD_QR VALUES ('Q20240501120300', 'P2')",
                   "INSERT INTO IDCARD_QR VALUES ('F20200101000000', 'P3')",
                   "INSERT INTO IDCARD_QR VALUES ('Q''x20240501120000', 'P4')",
                   "INSERT INTO IDCARD_QR VALUES ('" + marked("_SG", "20240501120000") + "', 'SG1')",
                   "INSERT INTO IDCARD_QR VALUES ('" + marked("_SJ", "20240501120000") + "X', 'SJ1')",
                   "INSERT INTO IDCARD_QR VALUES ('" + marked("_KS", "20240502000000") + "', 'KS1')"});
    }

    void qrRules_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("result"); // empty: nothing delivered
        QTest::addColumn<QString>("logLine"); // a line the log holds, if any
        const QString notFound = QStringLiteral("comReadMobile_OnComm: %1 QR값으로 학번 획득실패 [%2]");
        QTest::newRow("덕성 3 minutes old") << "덕성" << frameBytes("<STX>Q20240501115700X<ETX>") << "P1" << "";
        QTest::newRow("덕성 ETX pairs, 3 minutes ahead") << "덕성여대" << frameBytes("<STX>Q20240501120300X<ETX><ETX>") << "P2" << "";
        QTest::newRow("덕성 3 minutes 1 second old") << "덕성" << frameBytes("<STX>Q20240501115659X<ETX>") << "TIME OVER" << "";
        QTest::newRow("덕성 3 minutes 1 second ahead") << "덕성" << frameBytes("<STX>Q20240501120301X<ETX>") << "TIME OVER" << "";
        QTest::newRow("덕성 F is always in time") << "덕성" << frameBytes("<STX>F20200101000000X<ETX>") << "P3" << "";
        QTest::newRow("덕성 quote is a character of the code") << "덕성" << frameBytes("<STX>Q'x20240501120000X<ETX>") << "P4" << "";
        QTest::newRow("덕성 not in the table") << "덕성" << frameBytes("<STX>Q' OR '1'='120240501120000X<ETX>") << "INVALID ID"
            << "comReadMobile_OnComm: 덕성여대 QR값으로 ID 획득실패 [Q' OR '1'='120240501120000]";
        QTest::newRow("덕성 no ETX: error") << "덕성" << frameBytes("<STX>Q20240501120000X") << ""
            << "MSCommMobile_OnComm: Invalid procedure call or argument";
        QTest::newRow("덕성 empty code: error") << "덕성" << frameBytes("<STX><ETX>") << ""
            << "MSCommMobile_OnComm: Invalid procedure call or argument";
        QTest::newRow("서강 valid until now") << "서강" << "\x02" + marked("_SG", "20240501120000") + "\x03" << "SG1" << "";
        QTest::newRow("서강 one second past") << "서강대" << "\x02" + marked("_SG", "20240501115959") + "\x03" << "TIME OVER" << "";
        QTest::newRow("서강 not in the table") << "서강" << "\x02" + marked("_SG", "20250101000000") + "\x03" << "INVALID QR"
            << notFound.arg("서강대", marked("_SG", "20250101000000"));
        QTest::newRow("서강 without STX: a card read") << "서강" << marked("_SG", "20200101000000") + "\x03\x03"
            << QString(marked("_SG", "20200101000000")) << "";
        QTest::newRow("서강 card") << "서강" << frameBytes("<STX>1234<ETX>") << "1234" << "";
        QTest::newRow("서강 card without ETX: error") << "서강" << frameBytes("<STX>1234") << ""
            << "MSCommMobile_OnComm: Invalid procedure call or argument";
        QTest::newRow("세종 code up to the ETX") << "세종" << "\x02" + marked("_SJ", "20240501120000") + "X\x03" << "SJ1" << "";
        QTest::newRow("세종 not in the table") << "세종" << "\x02" + marked("_SJ", "20240501120000") + "\x03" << "INVALID QR"
            << notFound.arg("세종대", marked("_SJ", "20240501120000"));
        QTest::newRow("세종 takes no _SG code") << "세종" << "\x02" + marked("_SG", "20240501120000") + "\x03"
            << QString(marked("_SG", "20240501120000")) << "";
        QTest::newRow("VEZ found") << "KD" << "\x02" + marked("_KS", "20240502000000") + "\r\n\x03" << "KS1" << "";
        QTest::newRow("VEZ past") << "KDxx" << marked("_KS", "20240501115959") + "\x03" << "TIME OVER" << "";
        QTest::newRow("VEZ not in the table") << "KD" << marked("_KS", "20240501120000") + "\x03" << "INVALID QR"
            << notFound.arg("VEZ", marked("_KS", "20240501120000"));
        QTest::newRow("VEZ card cleaned") << "KD" << frameBytes("<STX>12<CR><LF>34<ETX>") << "1234" << "";
    }
    void qrRules()
    {
        QFETCH(QString, site);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, result);
        QFETCH(QString, logLine);
        MobileFixture f(site);
        useQrTable(f);
        f.read(bytes);
        QCOMPARE(f.result(), result);
        if (!logLine.isEmpty())
            QVERIFY2(f.logLines().contains(logLine), qPrintable(f.log()));
        QVERIFY(f.normalizeCalls.isEmpty());
    }

    void vezStepTrace_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<int>>("steps");
        QTest::newRow("found") << marked("_KS", "20240502000000") + "\x03" << QList<int>{1, 2, 3, 6, 7, 8, 9, 10, 12, 17};
        QTest::newRow("not found") << marked("_KS", "20240501120000") + "\x03" << QList<int>{1, 2, 3, 6, 7, 8, 9, 10, 11, 17};
        QTest::newRow("past") << marked("_KS", "20240501115959") + "\x03" << QList<int>{1, 2, 3, 5, 17};
        QTest::newRow("card") << QByteArray("12\x03") << QList<int>{1, 14, 15, 17};
    }
    void vezStepTrace()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<int>, steps);
        MobileFixture f(QStringLiteral("KD"));
        useQrTable(f);
        f.ctx.LogMode = LogFlag::Trace;
        f.read(bytes);
        QStringList expected;
        for (int n : steps)
            expected << QStringLiteral("--> Check Step %1]").arg(n);
        QStringList got;
        for (const QString &line : f.logLines())
            if (line.startsWith(QLatin1String("--> ")))
                got << line;
        QCOMPARE(got, expected);
        const QStringList log = f.logLines();
        const qsizetype last = log.indexOf(QStringLiteral("--> Check Step 17]"));
        QVERIFY(log.value(last + 1).startsWith(QLatin1String("after buff=[")));
    }

    void stampedId_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("result"); // empty: nothing delivered
        QTest::newRow("30 seconds old") << "30" << frameBytes("<STX>20240501115930 U1 <ETX>") << "U1";
        QTest::newRow("31 seconds old") << "30" << frameBytes("<STX>20240501115929U1<ETX>") << "Mobile Time Exceed";
        QTest::newRow("30 seconds ahead") << "30" << frameBytes("20240501120030U1<NUL><ETX>") << "U1";
        QTest::newRow("31 seconds ahead") << "30" << frameBytes("20240501120031U1<ETX>") << "Mobile Time Exceed";
        QTest::newRow("14 characters unchanged") << "30" << frameBytes("<STX>2024 0501115929<ETX>") << "20240501115929";
        QTest::newRow("window not a number: error") << "x" << frameBytes("20240501120000U1<ETX>") << "";
        QTest::newRow("14 characters need no window") << "x" << frameBytes("ABC<ETX>") << "ABC";
    }
    void stampedId()
    {
        QFETCH(QString, check);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, result);
        MobileFixture f(QStringLiteral("한세"));
        useQrTable(f);
        f.ctx.settings.MOBILE_CHECK = check;
        f.read(bytes);
        QCOMPARE(f.result(), result);
        if (result.isEmpty())
            QVERIFY(f.logLines().contains(QStringLiteral("MSCommMobile_OnComm: Type mismatch")));
    }
};

QTEST_GUILESS_MAIN(TestMobileQr)
#include "test_mobile_qr.moc"
