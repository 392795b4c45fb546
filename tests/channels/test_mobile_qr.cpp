// The numbered step trace of the VEZ QR check, every step and no other, in order; the QR
// table in SQLite through the real ODBC driver, the clock fixed at 2024-05-01 12:00:00. What
// the QR rules deliver is in the captures (tests/captures/mobile_qr.capture).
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
                   "INSERT INTO IDCARD_QR VALUES ('" + marked("_KS", "20240502000000") + "', 'KS1')"});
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
};

QTEST_GUILESS_MAIN(TestMobileQr)
#include "test_mobile_qr.moc"
