// The chunks a read keeps: each poll's bytes as the port returned them, cut where the bytes of
// a next frame were split off, which then start the next read.
#include "channels/read_frame.h"
#include "frame_bytes.h"
#include "scripted_port.h"

#include <QTest>

class TestReadFrame : public QObject {
    Q_OBJECT
private slots:
    void chunksOfARead_data()
    {
        QTest::addColumn<QStringList>("arrivals");
        QTest::addColumn<QStringList>("firstChunks");
        QTest::addColumn<QStringList>("secondChunks");
        QTest::newRow("one poll") << QStringList{"<STX>12<ETX>"} << QStringList{"<STX>12<ETX>"} << QStringList{};
        QTest::newRow("in pieces") << QStringList{"<STX>1", "2", "<ETX>"} << QStringList{"<STX>1", "2", "<ETX>"}
                                   << QStringList{};
        QTest::newRow("next frame in the same poll")
            << QStringList{"<STX>1", "2<ETX><STX>3", "4<ETX>"} << QStringList{"<STX>1", "2<ETX>"}
            << QStringList{"<STX>3", "4<ETX>"};
        QTest::newRow("check byte stays with the read") << QStringList{"<STX>12<ETX>7"} << QStringList{"<STX>12<ETX>7"}
                                                        << QStringList{};
    }
    void chunksOfARead()
    {
        QFETCH(QStringList, arrivals);
        QFETCH(QStringList, firstChunks);
        QFETCH(QStringList, secondChunks);
        ScriptedPort port;
        // one poll after the other: the framing's wait lets each come at once
        for (qsizetype i = 0; i < arrivals.size(); ++i)
            port.arrive(frameBytes(arrivals[i].toLatin1().constData()), i == 0 ? 0 : 1);
        FrameReader frames;
        const FrameSpec frame{FrameSpec::End::Etx, 5};
        const auto chunksOf = [](const ReadBuffer &read) {
            QStringList chunks;
            QByteArray all;
            for (const ReadChunk &chunk : read.chunks) {
                chunks << QString::fromLatin1(chunk.bytes);
                all += chunk.bytes;
            }
            return all == read.bytes ? chunks : QStringList{"chunks do not add up to the read"};
        };
        const auto expected = [](const QStringList &notation) {
            QStringList chunks;
            for (const QString &n : notation)
                chunks << QString::fromLatin1(frameBytes(n.toLatin1().constData()));
            return chunks;
        };
        QCOMPARE(chunksOf(frames.read(port, frame)), expected(firstChunks));
        if (!secondChunks.isEmpty())
            QCOMPARE(chunksOf(frames.read(port, frame)), expected(secondChunks));
    }
};

QTEST_GUILESS_MAIN(TestReadFrame)
#include "test_read_frame.moc"
