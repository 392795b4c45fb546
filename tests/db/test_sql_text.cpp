/*
 * Tests the two ways a value read elsewhere, such as a user ID, replaces a placeholder in SQL
 * text. pasteSqlValue writes the value into the text: it doubles quotes inside a literal and adds
 * quotes outside one unless the value is all digits. bindSqlValue turns a placeholder that stands
 * alone, or that fills a whole plain literal, into a ? marker and puts the value in a list; any
 * other placeholder is pasted. Both scan the statement so that comments, quoted identifiers and
 * literals are told apart. bindSqlValue asks its DialectSource how backslashes behave only when a
 * literal holds one.
 */
#include "db/sql_text.h"

#include <QTest>

class TestSqlText : public QObject {
    Q_OBJECT
private slots:
    void pasteSqlValue_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("want");
        QTest::newRow("inside a literal") << "WHERE id = '#USER_ID#'" << "U1" << "WHERE id = 'U1'";
        // Inside a literal each quote in the value is doubled, so O'Neil becomes O''Neil.
        QTest::newRow("quote doubled") << "WHERE id = '#USER_ID#'" << "O'Neil" << "WHERE id = 'O''Neil'";
        // Every quote of the payload is doubled, so the whole payload stays one string.
        QTest::newRow("injection stays a value") << "WHERE id = '#USER_ID#'" << "' OR '1'='1"
                                                 << "WHERE id = ''' OR ''1''=''1'";
        // Outside a literal the value gets quotes of its own, so 1 OR 1=1 becomes a single string.
        QTest::newRow("outside a literal gets its own") << "WHERE id = #USER_ID#" << "1 OR 1=1"
                                                       << "WHERE id = '1 OR 1=1'";
        // Only plain digits go in bare, with leading zeros kept: 0012 stays 0012.
        QTest::newRow("digits outside a literal stay a number") << "WHERE id = #USER_ID#" << "0012"
                                                               << "WHERE id = 0012";
        // A sign makes the value more than digits, so -1 is quoted, and the minus already in the
        // statement stays outside.
        QTest::newRow("digits with a sign get quotes") << "WHERE id = -#USER_ID#" << "-1" << "WHERE id = -'-1'";
        // An empty value is still quoted, giving '' rather than nothing.
        QTest::newRow("empty value outside a literal") << "WHERE id = #USER_ID#" << "" << "WHERE id = ''";
        QTest::newRow("inside LIKE pattern") << "WHERE id LIKE '%#USER_ID#%'" << "a'b" << "WHERE id LIKE '%a''b%'";
        // A doubled quote does not end a literal, so the scan still finds the placeholder inside
        // the next one.
        QTest::newRow("after a literal with doubled quotes")
            << "WHERE n = 'it''s' AND id = '#USER_ID#'" << "x" << "WHERE n = 'it''s' AND id = 'x'";
        QTest::newRow("after a closed literal") << "WHERE n = 'a' AND id = #USER_ID#" << "x"
                                                << "WHERE n = 'a' AND id = 'x'";
        QTest::newRow("every occurrence") << "'#USER_ID#' || #USER_ID#" << "v" << "'v' || 'v'";
        // The inserted value is not scanned again, so a value equal to the placeholder stays as it
        // is.
        QTest::newRow("value holding the placeholder") << "'#USER_ID#'" << "#USER_ID#" << "'#USER_ID#'";
        QTest::newRow("no placeholder") << "SELECT 1" << "x" << "SELECT 1";
        // The apostrophe after -- belongs to the comment and opens no literal, so the placeholder
        // is still seen inside its quotes and the value's quotes are doubled.
        QTest::newRow("apostrophe in a line comment")
            << "SELECT id -- the user's id\nFROM u WHERE id = '#USER_ID#'" << "' OR 1=1 OR id='"
            << "SELECT id -- the user's id\nFROM u WHERE id = ''' OR 1=1 OR id='''";
        QTest::newRow("apostrophe in a block comment") << "/* it's */ WHERE id = #USER_ID#" << "1 OR 1=1"
                                                       << "/* it's */ WHERE id = '1 OR 1=1'";
        // A placeholder inside a comment is left alone, and the newline in the value stays inside
        // the literal.
        QTest::newRow("placeholder in a comment stays") << "WHERE id = '#USER_ID#' -- #USER_ID#" << "a\nOR 1=1"
                                                        << "WHERE id = 'a\nOR 1=1' -- #USER_ID#";
        // Double quotes enclose an identifier here, so the apostrophe inside them opens no
        // literal.
        QTest::newRow("quoted identifier") << "SELECT \"it's\" FROM u WHERE id = '#USER_ID#'" << "x"
                                           << "SELECT \"it's\" FROM u WHERE id = 'x'";
        QTest::newRow("korean") << "WHERE nm = '#USER_ID#'" << "홍'길동" << "WHERE nm = '홍''길동'";
    }
    void pasteSqlValue()
    {
        QFETCH(QString, sql);
        QFETCH(QString, value);
        QTEST(::pasteSqlValue(sql, QStringLiteral("#USER_ID#"), value), "want");
    }

    // What reaches the data source: the statement with its markers, and the bound values.
    void bindSqlValue_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("values");
        const int standard = int(SqlDialect::Standard);
        const int backslash = int(SqlDialect::BackslashStrings);
        const int mysql = int(SqlDialect::MySql);
        const QString payload = QStringLiteral("\\' OR 1=1 --");
        // A placeholder filling a whole literal becomes ? with its quotes removed, and the payload
        // goes into the values list untouched.
        QTest::newRow("whole literal is bound") << "WHERE id = '#USER_ID#'" << backslash << payload << "WHERE id = ?"
                                                << QStringList{payload};
        QTest::newRow("bare is bound") << "WHERE id = #USER_ID#" << standard << "1 OR 1=1" << "WHERE id = ?"
                                       << QStringList{"1 OR 1=1"};
        // Plain digits are still written in, so no value is bound.
        QTest::newRow("bare digits stay a number") << "WHERE id = #USER_ID#" << standard << "0012" << "WHERE id = 0012"
                                                   << QStringList{};
        // Each occurrence gets its own marker and its own copy of the value, in text order.
        QTest::newRow("every occurrence, in order") << "IN ('#USER_ID#', #USER_ID#)" << standard << "v" << "IN (?, ?)"
                                                    << QStringList{"v", "v"};
        // Part of a larger literal cannot become a marker, so the value is pasted; in the standard
        // dialect only the quote is doubled, giving \''.
        QTest::newRow("larger literal, standard") << "LIKE '#USER_ID#%'" << standard << payload
                                                  << "LIKE '\\'' OR 1=1 --%'" << QStringList{};
        // Where backslashes escape, the backslash is doubled as well, giving \\'', so neither
        // character can end the literal.
        QTest::newRow("larger literal, backslash strings") << "LIKE '#USER_ID#%'" << backslash << payload
                                                           << "LIKE '\\\\'' OR 1=1 --%'" << QStringList{};
        // An E string reads backslashes as escapes, so the backslash is doubled even under
        // Standard.
        QTest::newRow("E string escapes in every dialect") << "= E'x#USER_ID#'" << standard << "\\'"
                                                           << "= E'x\\\\'''" << QStringList{};
        // A prefix before the quote means the literal is not a plain one, so the value is pasted,
        // not bound.
        QTest::newRow("E string is no whole literal") << "= E'#USER_ID#'" << standard << "a" << "= E'a'" << QStringList{};
        QTest::newRow("prefixed literal is no whole literal") << "= N'#USER_ID#'" << standard << "a" << "= N'a'"
                                                              << QStringList{};
        // The literal goes on past a doubled quote after the placeholder, so the placeholder does
        // not fill it alone.
        QTest::newRow("literal going on after a doubled quote") << "= '#USER_ID#'''" << standard << "a" << "= 'a'''"
                                                                << QStringList{};
        // MySQL reads double quotes as a string, so the backslash is doubled along with the quote.
        QTest::newRow("MySQL double-quoted string") << "= \"x#USER_ID#\"" << mysql << "\\\"" << "= \"x\\\\\"\"\""
                                                    << QStringList{};
        // In the other dialects double quotes enclose an identifier, where only the quote is
        // doubled.
        QTest::newRow("identifier elsewhere") << "= \"x#USER_ID#\"" << backslash << "\\\"" << "= \"x\\\"\"\""
                                              << QStringList{};
        // Under backslash strings \' stays inside the first literal, so the later placeholder is
        // still found as a whole literal.
        QTest::newRow("escaped quote in the statement's own literal")
            << "WHERE n = 'it\\'s' AND id = '#USER_ID#'" << backslash << "x" << "WHERE n = 'it\\'s' AND id = ?"
            << QStringList{"x"};
        // Only the placeholder outside the comment is bound.
        QTest::newRow("comment keeps the placeholder") << "-- #USER_ID#\n= #USER_ID#" << standard << "a"
                                                       << "-- #USER_ID#\n= ?" << QStringList{"a"};
    }
    void bindSqlValue()
    {
        QFETCH(QString, sql);
        QFETCH(int, dialect);
        QFETCH(QString, value);
        const BoundSql bound =
            ::bindSqlValue(sql, QStringLiteral("#USER_ID#"), value, [dialect] { return SqlDialect(dialect); });
        QTEST(bound.text, "text");
        QTEST(bound.values, "values");
    }

    // The data source is asked only when a backslash inside a literal needs its answer.
    void dialectAskedOnlyForBackslashes()
    {
        int asked = 0;
        const DialectSource source = [&asked] {
            ++asked;
            return SqlDialect::Standard;
        };
        ::bindSqlValue(QStringLiteral("WHERE a = 'x' AND id = '#USER_ID#' OR b LIKE '#USER_ID#%'"),
                       QStringLiteral("#USER_ID#"), QStringLiteral("v'"), source);
        // No literal holds a backslash, so neither the bound literal nor the pasted LIKE pattern
        // needs the dialect.
        QCOMPARE(asked, 0);
        ::bindSqlValue(QStringLiteral("WHERE a = 'x\\' AND b LIKE '#USER_ID#%'"), QStringLiteral("#USER_ID#"),
                       QStringLiteral("\\"), source);
        // One literal holds a backslash, and the dialect is asked just once.
        QCOMPARE(asked, 1);
    }

    void sqlQuotedDoublesEachQuote()
    {
        // Each quote is doubled and no outer quotes are added, so ''a' becomes ''''a''.
        QCOMPARE(sqlQuoted(QStringLiteral("''a'")), QStringLiteral("''''a''"));
        QCOMPARE(sqlQuoted(QString()), QString());
    }
};

QTEST_GUILESS_MAIN(TestSqlText)
#include "test_sql_text.moc"
