// The checks against a card issuer's records, on a PostgreSQL server through psqlODBC: the
// encrypted mobile card QR of zo대학 (both statements: SQL Server's, as the site rule sends
// it, and Oracle's) against UMCS_MAST, and dizi's plastic and mobile cards through the card
// check procedure.
#include "db/run_sql_dsn.h"
#include "dodiva_schema.h"
#include "identify/decrypt_qr_code.h"
#include "identify/mobile_db_checks.h"
#include "identify/reference_cipher.h"
#include "normalize_fixture.h"
#include "pg_server.h"

#include <QTest>

namespace {

// UMCS_MAST with the columns the statements read, and what lets both dialects run here: a
// getdate() and a convert(varchar, date, 120) of SQL Server, and Oracle's SYSDATE (a column
// of the view). The server's clock stands at 2026-12-05 18:01:27.
const QStringList kCardRecords = {
    "CREATE TABLE mast (mast_idno text, mast_mobc text, mast_mols text)",
    "INSERT INTO mast VALUES ('U1', '02', '0'), ('U2', '3', '0'), ('U3', '1', ' 1 '), ('O''Neil', '1', NULL)",
    "CREATE FUNCTION getdate() RETURNS timestamp AS $$ SELECT timestamp '2026-12-05 18:01:27' $$ LANGUAGE sql",
    "CREATE FUNCTION convert(text, timestamp, integer) RETURNS text AS"
    " $$ SELECT to_char($2, 'YYYY-MM-DD HH24:MI:SS') $$ LANGUAGE sql",
    "CREATE VIEW umcs_mast AS SELECT m.*, 'varchar'::text AS \"varchar\", getdate() AS sysdate FROM mast m",
};

// Encrypts the text "X,Y,<user>,<issue>,<time>" with a fixed 64-bit key. For example, qr("U1",
// "2", "20261205180117") decrypts to "X,Y,U1,2,20261205180117", as the trace lines in traceLines
// show.
QString qr(const QString &userId, const QString &issueNo, const QString &time)
{
    return referenceQrCode("X,Y," + userId + ',' + issueNo + ',' + time, 0x0123456789ABCDEFull);
}

} // namespace

class TestCardChecks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Without the server, every test in the class fails here with the server's error.
        QVERIFY2(m_pg.isRunning(), qPrintable(m_pg.error()));
        TempHome home;
        // The schema and records are loaded once for the whole class. Each statement is checked
        // through LastErrorText, where RUN_SQL_DSN's failure is expected to show.
        for (const QString &sql : dodivaSchema() + kCardRecords) {
            RUN_SQL_DSN(home.ctx, m_pg.connection(), sql, -1);
            QVERIFY2(home.ctx.LastErrorText.isEmpty(), qPrintable(home.ctx.LastErrorText));
        }
    }

    void zoMobileCard_data()
    {
        QTest::addColumn<QString>("interval"); // MOBILE_CHECK
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("result");
        // An empty value means the last log line must be empty or missing.
        QTest::addColumn<QString>("line"); // the log's last line

        // The code's time is 10 s before the server's clock of 18:01:27.
        QTest::newRow("accepted") << "30" << qr("U1", "2", "20261205180117") << "U1" << "";
        QTest::newRow("30 s before the server's clock") << "30" << qr("U1", "2", "20261205180057") << "U1" << "";
        // 18:00:57 is accepted and 18:00:56 is refused, so with interval 30 a difference of
        // exactly 30 s still passes.
        QTest::newRow("31 s before it") << "30" << qr("U1", "2", "20261205180056") << "TIME EXCEED QR"
                                        << "GetNomalizeString: QR refused [TIME EXCEED QR], ID=[U1]";
        // With interval "0", 18:00:27 (60 s before) is accepted, so 0 counts as 60 s.
        QTest::newRow("interval 0 is 60 s") << "0" << qr("U1", "2", "20261205180027") << "U1" << "";
        // 18:02:28 is 61 s after the clock and is refused, so the window also applies to codes
        // dated ahead of the server.
        QTest::newRow("61 s after, interval 0") << "0" << qr("U1", "2", "20261205180228") << "TIME EXCEED QR"
                                                << "GetNomalizeString: QR refused [TIME EXCEED QR], ID=[U1]";
        // U2 is stored with mast_mobc '3' but the code carries issue 2. U1's stored '02' matches
        // the code's 2 in the accepted row.
        QTest::newRow("a card issued again") << "30" << qr("U2", "2", "20261205180127") << "INCORRECT ISSUED QR"
                                             << "GetNomalizeString: QR refused [INCORRECT ISSUED QR], ID=[U2]";
        // U3's mast_mols is ' 1 ', with blanks, and still counts as lost.
        QTest::newRow("a lost card") << "30" << qr("U3", "1", "20261205180127") << "LOST QR"
                                     << "GetNomalizeString: QR refused [LOST QR], ID=[U3]";
        // U9 has no row in mast.
        QTest::newRow("an unknown user") << "30" << qr("U9", "1", "20261205180127") << "UN REGISTERED ID"
                                         << "GetNomalizeString: QR refused [UN REGISTERED ID], ID=[U9]";
        // The ID's quote must reach the statement without breaking it, finding the row 'O''Neil'.
        QTest::newRow("a quote in the ID") << "30" << qr("O'Neil", "1", "20261205180127") << "O'Neil" << "";
        const QString code = qr("U1", "2", "20261205180127");
        // " -" is inserted after the sixth character and the code still decodes to U1.
        QTest::newRow("blanks and dashes between the digits") << "30" << code.left(6) + " -" + code.mid(6) << "U1" << "";
        // A failed check gives an empty result, and the log's last line names the error.
        QTest::newRow("a code the cipher refuses") << "30" << "01020304" << ""
                                                   << "ZedoriMobileCheckByDB:Subscript out of range";
        QTest::newRow("a code longer than the buffer") << "30" << QString(260, 'A') << ""
                                                       << "ZedoriMobileCheckByDB:Subscript out of range";
        QTest::newRow("an interval that is no number") << "30s" << code << ""
                                                       << "ZedoriMobileCheckByDB:Type mismatch";
    }
    void zoMobileCard()
    {
        QFETCH(QString, interval);
        QFETCH(QString, input);
        QFETCH(QString, line);
        NormalizeFixture f("zo대학");
        f.ctx.settings.DSN2 = m_pg.connection();
        f.ctx.settings.MOBILE_CHECK = interval;
        // Both the returned value and the input afterwards must equal `result`, so this site
        // writes the result back into its input.
        QTEST(f.normalize("MO", input), "result");
        QTEST(f.after, "result");
        // value() on index -1 gives an empty string when nothing was logged, matching the rows
        // with "".
        QCOMPARE(f.log().value(f.log().size() - 1), line);
    }

    void oracleStatement_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<bool>("failed");
        // The code's issue "02" matches U1's stored '02'.
        QTest::newRow("accepted") << qr("U1", "02", "20261205180127") << "U1" << "" << false;
        QTest::newRow("issued again") << qr("U2", "2", "20261205180127") << "U2" << "INCORRECT ISSUED QR" << false;
        QTest::newRow("an unknown user") << qr("U9", "1", "20261205180127") << "U9" << "UN REGISTERED ID" << false;
        // A code the cipher refuses sets failed and leaves userId and verdict empty.
        QTest::newRow("a code the cipher refuses") << "01020304" << "" << "" << true;
    }
    void oracleStatement()
    {
        QFETCH(QString, code);
        NormalizeFixture f("zo대학");
        f.ctx.settings.DSN2 = m_pg.connection();
        // The third argument picks the statement: "O" here, "S" in traceLines.
        const MobileCardCheck check = ZedoriMobileCheckByDB(f.ctx, code, "O");
        QTEST(check.userId, "userId");
        QTEST(check.verdict, "verdict");
        QTEST(check.failed, "failed");
    }

    void traceLines()
    {
        NormalizeFixture f("zo대학");
        f.ctx.settings.DSN2 = m_pg.connection();
        // The trace shows Interval=[60] for "-1", as it does for "0".
        f.ctx.settings.MOBILE_CHECK = "-1";
        // The trace lines below are expected with LogMode 9, against the fixture's 1.
        f.ctx.LogMode = 9;
        ZedoriMobileCheckByDB(f.ctx, qr("U9", "1", "20261205180127"), "S");
        ZedoriMobileCheckByDB(f.ctx, qr("U1", "2", "20261205180127"), "S");
        const QStringList log = f.log();
        QVERIFY(log.contains("ZedoriMobileCheckByDB QR코드로 학번획득 실패 QR=[X,Y,U9,1,20261205180127]"));
        // NowTime is the server's clock, 18:01:27, read through getdate().
        QVERIFY(log.contains("ZedoriMobileCheckByKtfDB: DecryptStr=[X,Y,U1,2,20261205180127], NowTime=[20261205180127], "
                             "Interval=[60]"));
    }

    void diziCards_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("sent"); // card number, issue degree, kind; empty: no call
        // "7043X" is followed by the issue degree 02 and the 13-digit number. The kind sent is 06,
        // against 03 for the 15-digit form "01" plus number.
        QTest::newRow("plastic card 7043") << "BA" << "7043X021111111111111" << "U2026"
                                           << QStringList{"1111111111111", "02", "06"};
        QTest::newRow("plastic card") << "RF" << "011111111111111" << "U2026" << QStringList{"1111111111111", "01", "03"};
        // A refused card returns twelve zeros.
        QTest::newRow("refused card") << "BA" << "012222222222222" << "000000000000"
                                      << QStringList{"2222222222222", "01", "03"};
        // Without the card issuer's library the mobile buffer is not decrypted. The result is
        // twelve 9s, the procedure is not called, and two lines are logged.
        QTest::newRow("mobile card, nothing decrypts it") << "MOT" << STX + "seoul0university" + ETX << "999999999999"
                                                          << QStringList();
    }
    void diziCards()
    {
        QFETCH(QString, type);
        QFETCH(QString, input);
        QFETCH(QStringList, sent);
        NormalizeFixture f("dizi중앙도서관");
        f.ctx.settings.DSN1 = m_pg.connection();
        QTEST(f.normalize(type, input), "result");
        // This site leaves its input as it was, unlike zo대학.
        QCOMPARE(f.after, input);
        if (sent.isEmpty())
            QCOMPARE(f.log(), QStringList({"서울대 Dodiva 복호화 실패!!", "buff=[seoul0university]"}));
        else
            QCOMPARE(lastCardSent(f.ctx), sent);
    }

    // The campus in the site name picks the procedure's name and the place it is told.
    void diziCampuses_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QStringList>("place"); // IN_PLACE, IN_PLACECODE
        // The first five characters of the site name go as IN_PLACE. Only the central library's
        // name selects the DODIVA. prefix.
        QTest::newRow("central library") << "dizi중앙도서관" << "DODIVA.USP_CARDCHECK" << QStringList{"dizi중", "앙도서관"};
        QTest::newRow("computing centre") << "dizi교전산원" << "USP_CARDCHECK" << QStringList{"dizi교", "전산원"};
        // This site name does not contain 전산원, yet 전산원 is expected as IN_PLACECODE.
        QTest::newRow("coded computing centre") << "dizi rariruv" << "USP_CARDCHECK" << QStringList{"dizi ", "전산원"};
    }
    void diziCampuses()
    {
        QFETCH(QString, site);
        QFETCH(QString, procedure);
        NormalizeFixture f(site);
        f.ctx.settings.DSN1 = m_pg.connection();
        QCOMPARE(f.normalize("BA", "011111111111111"), QString("U2026"));
        // vals[8] and vals[9] of the newest received row hold IN_PLACE and IN_PLACECODE, joined
        // with '|' and split again below.
        const SqlRows received = RUN_SQL_DSN(f.ctx, m_pg.connection(),
                                             "SELECT query, vals[8] || '|' || vals[9] FROM dodiva.received ORDER BY seq DESC", 1);
        const QString query = received.text(0, 0);
        // The procedure's name must be followed by '('. For the unprefixed USP_CARDCHECK,
        // "DODIVA." must not appear anywhere in the query.
        QVERIFY2(query.contains(procedure + u'(') && (procedure.startsWith(u'D') || !query.contains("DODIVA.")),
                 qPrintable(query));
        QTEST(received.text(1, 0).split(u'|'), "place");
    }

    // With the card issuer's library the mobile buffer is decrypted first; its status lets the
    // card through: the issue degree from the hex digits 47-48, the number from bytes 9-23.
    void diziMobileCardDecrypted()
    {
        NormalizeFixture f("dizi");
        f.ctx.settings.DSN1 = m_pg.connection();
        // The fake module's DodivaDecrypt strips "ENC:" and answers status "TR".
        f.ctx.local.insert("DODIVA_LIBRARY", FAKE_SITE_LIBRARIES);
        // The 24 bytes become 48 hex digits. Byte 24 is 0x02, hex digits 47-48 "02", the issue
        // degree. Bytes 9-23 are two blanks and thirteen 1s, and the number sent is the thirteen
        // 1s.
        const QString plain = QString::fromLatin1(QByteArray("HEADER01  11111111111" "11\x02").toHex().toUpper());
        QCOMPARE(f.normalize("MOT", STX + "ENC:" + plain + ETX), QString("U2026"));
        QCOMPARE(lastCardSent(f.ctx), QStringList({"1111111111111", "02", "05"}));
        // Without the "ENC:" prefix the status is "NO" and the result is twelve 9s.
        QCOMPARE(f.normalize("MOT", "plain"), QString("999999999999"));
    }

private:
    // The card number, issue degree and card kind of the procedure's last call.
    QStringList lastCardSent(Context &ctx)
    {
        // Reads vals 1, 2 and 4 of the newest row joined with '|', then splits them back into a
        // list.
        const SqlRows received = RUN_SQL_DSN(ctx, m_pg.connection(),
                                             "SELECT array_to_string(ARRAY[vals[1], vals[2], vals[4]], '|')"
                                             " FROM dodiva.received ORDER BY seq DESC", 1);
        return received.text(0, 0).split(u'|');
    }

    // One server serves all tests, and the records loaded in initTestCase are shared by them.
    PgServer m_pg;
};

// QTEST_GUILESS_MAIN runs the tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestCardChecks)
#include "test_card_checks.moc"
