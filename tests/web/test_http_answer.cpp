// The HTTP answer reader on its own: answers read the same however the connection splits
// them, and every way an answer can end too early or grow too large.
#include "web/http_answer.h"

#include <QTest>

using State = HttpAnswer::State;
using Failure = HttpAnswer::Failure;

class TestHttpAnswer : public QObject {
    Q_OBJECT
private slots:
    // Each row is one whole answer; anySplit feeds it in several ways and expects the same outcome
    // every time.
    void anySplit_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<bool>("closeAtEnd");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QByteArray>("body");
        // The enums go into the data columns as ints, so the columns need no registered type.
        const int complete = int(State::Complete), failed = int(State::Failed), none = int(Failure::None);
        QTest::newRow("length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nT2019") << false << complete
                                << none << QByteArray("T2019");
        QTest::newRow("chunked") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nT2\r\n3\r\n019\r\n0\r\n\r\n")
                                 << false << complete << none << QByteArray("T2019");
        // Without a length or chunking, the body runs until the connection closes, so this row
        // needs closeAtEnd.
        QTest::newRow("until close") << QByteArray("HTTP/1.0 200 OK\r\n\r\nT2019") << true << complete << none
                                     << QByteArray("T2019");
        QTest::newRow("bare line ends") << QByteArray("HTTP/1.1 200 OK\nContent-Length: 2\n\nT2") << false << complete
                                        << none << QByteArray("T2");
        // Nine bytes are announced but five come before the close, so the answer is cut off and
        // gives no body.
        QTest::newRow("length not reached") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nT2019") << true
                                            << failed << int(Failure::CutOff) << QByteArray();
        // After the 5-byte chunk no zero-size chunk comes before the close.
        QTest::newRow("no last chunk") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nT2019\r\n")
                                       << true << failed << int(Failure::CutOff) << QByteArray();
        QTest::newRow("chunk size not hex") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n")
                                            << false << failed << int(Failure::Malformed) << QByteArray();
        // The 2-byte chunk is followed by "xx", not CR LF.
        QTest::newRow("chunk without its line end")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nT2xx\r\n") << false << failed
            << int(Failure::Malformed) << QByteArray();
        QTest::newRow("no status line") << QByteArray("<html>\r\n\r\n") << false << failed << int(Failure::Malformed)
                                        << QByteArray();
        // The announced 11 bytes exceed the cap of 10, so the answer fails before any body
        // arrives.
        QTest::newRow("announced over the cap") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\n") << false
                                                << failed << int(Failure::TooLarge) << QByteArray();
        // The second chunk's size line brings the total to 6 + 5 = 11, over the cap of 10, before
        // its data comes.
        QTest::newRow("chunks over the cap")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n6\r\n123456\r\n5\r\n") << false << failed
            << int(Failure::TooLarge) << QByteArray();
    }
    void anySplit()
    {
        QFETCH(QByteArray, raw);
        QFETCH(bool, closeAtEnd);
        QFETCH(int, state);
        QFETCH(int, failure);
        QFETCH(QByteArray, body);
        // Each answer is read three ways: whole, one byte at a time, and in pieces of three, so
        // every boundary falls inside some line or chunk.
        for (const qsizetype piece : {raw.size(), qsizetype(1), qsizetype(3)}) {
            // The body cap is 10 bytes, the limit the TooLarge rows go over.
            HttpAnswer answer(10);
            for (qsizetype i = 0; i < raw.size(); i += piece)
                answer.feed(raw.mid(i, piece));
            // The close comes only after all the bytes, as a server ending the connection would.
            if (closeAtEnd)
                answer.closed();
            QCOMPARE(int(answer.state()), state);
            QCOMPARE(int(answer.failure()), failure);
            // A failed answer shows an empty body, even when part of it had come.
            QCOMPARE(answer.body(), body);
        }
    }
};

QTEST_GUILESS_MAIN(TestHttpAnswer)
#include "test_http_answer.moc"
