// How a stream of bytes becomes reads: where each read ends, what after its end stays with it
// (its trailer) and what starts the next read, also when that next read's rest comes later;
// and the chunks a read keeps, each poll's bytes as the port returned them.
#include "channels/read_frame.h"
#include "frame_bytes.h"
#include "scripted_port.h"

#include <QTest>

namespace {

using End = FrameSpec::End;
using Trailer = FrameSpec::Trailer;

QByteArray bytesOf(const QString &notation)
{
    // The notation is converted as Latin-1, so any byte in it must be a Latin-1 character.
    return frameBytes(notation.toLatin1().constData());
}

// Plays `arrivals` one poll after the other (the framing's wait lets each come at once).
void play(ScriptedPort &port, const QStringList &arrivals)
{
    for (qsizetype i = 0; i < arrivals.size(); ++i)
        port.arrive(bytesOf(arrivals[i]), i == 0 ? 0 : 1);
}

} // namespace

Q_DECLARE_METATYPE(FrameSpec)

class TestReadFrame : public QObject {
    Q_OBJECT
private slots:
    // Every read of the stream, in order, until a read comes back empty.
    void readsOfAStream_data()
    {
        QTest::addColumn<FrameSpec>("frame");
        QTest::addColumn<QStringList>("arrivals");
        QTest::addColumn<QStringList>("reads");
        const FrameSpec etx{End::Etx, 5};
        const FrameSpec cr{End::Cr, 5};
        const FrameSpec crOrEtx{End::CrOrEtx, 5};
        // The third value is the byte count at which an AtLeast read ends: "123456" then "78"
        // gives "1234", and the leftover "56" opens the next read as "5678".
        const FrameSpec count{End::AtLeast, 5, 4};
        // UntilStx keeps whatever follows the read's end in the same poll with that read, up to
        // the next STX.
        const FrameSpec etxTail{End::Etx, 5, 0, false, false, Trailer::UntilStx};
        const FrameSpec crOrEtxTail{End::CrOrEtx, 5, 0, false, false, Trailer::UntilStx};

        // A frame and the start of the next one without STX in one poll, the rest later: the
        // start is never glued to the first read.
        QTest::newRow("ETX, next without STX") << etx << QStringList{"<STX>1|555<ETX>1|66", "6<ETX>"}
                                               << QStringList{"<STX>1|555<ETX>", "1|666<ETX>"};
        QTest::newRow("ETX, no STX at all") << etx << QStringList{"1|555<ETX>1|66", "6<ETX>"}
                                            << QStringList{"1|555<ETX>", "1|666<ETX>"};
        QTest::newRow("ETX, next with STX") << etx << QStringList{"<STX>1|555<ETX><STX>1|66", "6<ETX>"}
                                            << QStringList{"<STX>1|555<ETX>", "<STX>1|666<ETX>"};
        QTest::newRow("CR, next without STX") << cr << QStringList{"1|777<CR>1|88", "8<CR>"}
                                              << QStringList{"1|777<CR>", "1|888<CR>"};
        // The LF after CR is kept with the read it follows, not carried to the next one.
        QTest::newRow("CR, LF stays") << cr << QStringList{"1|777<CR><LF>1|88", "8<CR><LF>"}
                                      << QStringList{"1|777<CR><LF>", "1|888<CR><LF>"};
        QTest::newRow("CR or ETX, both stay") << crOrEtx << QStringList{"<STX>123<CR><ETX>45", "6<CR><ETX>"}
                                              << QStringList{"<STX>123<CR><ETX>", "456<CR><ETX>"};
        // A NUL right after ETX also stays with the read it ends.
        QTest::newRow("CR or ETX, NUL stays") << crOrEtx << QStringList{"12<ETX><NUL>34<ETX>"}
                                              << QStringList{"12<ETX><NUL>", "34<ETX>"};
        QTest::newRow("byte count, rest is the next read") << count << QStringList{"123456", "78"}
                                                           << QStringList{"1234", "5678"};
        QTest::newRow("byte count, a frame's own tail")
            << FrameSpec{End::AtLeast, 5, 4, false, false, Trailer::UntilStx} << QStringList{"<STX>12345<STX>678"}
            << QStringList{"<STX>12345", "<STX>678"};
        // Even without a trailer rule, the CR and LF after a count read stay with it until the
        // next STX.
        QTest::newRow("byte count, control bytes stay") << count << QStringList{"<STX>123<CR><LF><STX>456"}
                                                        << QStringList{"<STX>123<CR><LF>", "<STX>456"};
        // With UntilStx, "1|66<ETX>" in the same poll is part of the first read, not a read of its
        // own.
        QTest::newRow("a frame's own tail: up to STX") << etxTail << QStringList{"1|555<ETX>1|66<ETX>", "<STX>7<ETX>"}
                                                       << QStringList{"1|555<ETX>1|66<ETX>", "<STX>7<ETX>"};
        // The trailer ends at the STX in the same poll, so "<STX>X<CR>" starts the next read.
        QTest::newRow("a frame's own tail, STX in the same poll")
            << crOrEtxTail << QStringList{"ABCD12<ETX><CR>9<STX>X<CR>"} << QStringList{"ABCD12<ETX><CR>9", "<STX>X<CR>"};
        // A trailer is taken only from the poll the end came in; "AB<ETX>" a poll later is its own
        // read.
        QTest::newRow("a frame's own tail: a later poll is a read of its own")
            << etxTail << QStringList{"1|555<ETX>", "AB<ETX>"} << QStringList{"1|555<ETX>", "AB<ETX>"};
    }
    void readsOfAStream()
    {
        QFETCH(FrameSpec, frame);
        QFETCH(QStringList, arrivals);
        QFETCH(QStringList, reads);
        ScriptedPort port;
        play(port, arrivals);
        FrameReader frames;
        QStringList got;
        // The loop stops at the first empty read, so the expected list must hold every read of the
        // stream.
        for (ReadBuffer read = frames.read(port, frame); !read.bytes.isEmpty(); read = frames.read(port, frame))
            got << QString::fromLatin1(read.bytes);
        QStringList expected;
        for (const QString &r : reads)
            expected << QString::fromLatin1(bytesOf(r));
        QCOMPARE(got, expected);
    }

    void chunksOfARead_data()
    {
        QTest::addColumn<QStringList>("arrivals");
        QTest::addColumn<QStringList>("firstChunks");
        QTest::addColumn<QStringList>("secondChunks");
        QTest::newRow("one poll") << QStringList{"<STX>12<ETX>"} << QStringList{"<STX>12<ETX>"} << QStringList{};
        QTest::newRow("in pieces") << QStringList{"<STX>1", "2", "<ETX>"} << QStringList{"<STX>1", "2", "<ETX>"}
                                   << QStringList{};
        // A poll holding one read's end and the next read's start is split: "2<ETX>" goes with the
        // first read and "<STX>3" with the second.
        QTest::newRow("next frame in the same poll")
            << QStringList{"<STX>1", "2<ETX><STX>3", "4<ETX>"} << QStringList{"<STX>1", "2<ETX>"}
            << QStringList{"<STX>3", "4<ETX>"};
        QTest::newRow("next frame without STX")
            << QStringList{"12<ETX>3", "4<ETX>"} << QStringList{"12<ETX>"} << QStringList{"3", "4<ETX>"};
        // With End::Etx, the CR LF after ETX is kept in the read's last chunk.
        QTest::newRow("CR LF stay with the read") << QStringList{"<STX>12<ETX><CR><LF>"}
                                                  << QStringList{"<STX>12<ETX><CR><LF>"} << QStringList{};
    }
    void chunksOfARead()
    {
        QFETCH(QStringList, arrivals);
        QFETCH(QStringList, firstChunks);
        QFETCH(QStringList, secondChunks);
        ScriptedPort port;
        play(port, arrivals);
        FrameReader frames;
        const FrameSpec frame{End::Etx, 5};
        // Returns the chunk texts, or a marker line when the chunks do not add up to the read's
        // bytes, so such a mismatch fails the comparison visibly.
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
                chunks << QString::fromLatin1(bytesOf(n));
            return chunks;
        };
        QCOMPARE(chunksOf(frames.read(port, frame)), expected(firstChunks));
        if (!secondChunks.isEmpty())
            QCOMPARE(chunksOf(frames.read(port, frame)), expected(secondChunks));
    }

    // An overlong read is read on to its end and dropped whole: none of its tail comes back as
    // a read, and what follows its end is read as usual.
    void overlongReadIsDroppedToItsEnd_data()
    {
        QTest::addColumn<QList<QByteArray>>("arrivals");
        QTest::addColumn<qsizetype>("dropped");
        QTest::addColumn<QByteArray>("next");
        const QByteArray body(30, '7');
        // 63 dropped bytes are 30 + 30 + "77\x03"; the frame after the ETX is read normally.
        QTest::newRow("end in a later poll") << QList<QByteArray>{body, body, "77\x03" "\x02" "8\x03"} << qsizetype(63)
                                             << QByteArray("\x02" "8\x03");
        // 33 is the 30-byte body, ETX, CR and LF; "12\x03" in the same poll becomes the next read.
        QTest::newRow("end in the same poll") << QList<QByteArray>{body + "\x03\r\n" "12\x03"} << qsizetype(33)
                                              << QByteArray("12\x03");
        // Without an end, both 30-byte bodies (60) are dropped, and no read follows.
        QTest::newRow("no end: dropped at the limit") << QList<QByteArray>{body, body} << qsizetype(60) << QByteArray();
    }
    void overlongReadIsDroppedToItsEnd()
    {
        QFETCH(QList<QByteArray>, arrivals);
        QFETCH(qsizetype, dropped);
        QFETCH(QByteArray, next);
        ScriptedPort port;
        for (qsizetype i = 0; i < arrivals.size(); ++i)
            port.arrive(arrivals[i], i == 0 ? 0 : 1);
        // Built with 20, so every 30-byte body here is overlong.
        FrameReader frames(20);
        const FrameSpec frame{End::Etx, 5};
        const ReadBuffer overlong = frames.read(port, frame);
        QVERIFY(overlong.tooLong);
        QCOMPARE(overlong.droppedBytes, dropped);
        // An overlong read delivers no text, only its dropped count.
        QCOMPARE(overlong.text, QString());
        QCOMPARE(frames.read(port, frame).bytes, next);
    }
};

QTEST_GUILESS_MAIN(TestReadFrame)
#include "test_read_frame.moc"
