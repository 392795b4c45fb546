// A mobile read end to end: the program with its ports on pseudo-terminals, in locker mode,
// delivering to gatebridge-receiver in another process; the read comes in ten bursts 20 ms
// apart, as a USB serial adapter hands it over, and arrives as one.
#include "gate_program.h"

#include <QThread>

class TestMobileProgram : public QObject {
    Q_OBJECT
private slots:
    void chunkedReadReachesTheGateApplicationOnce()
    {
        GateProgram gate;
        QVERIFY(gate.start(QStringLiteral("LIB_NAME=카보\r\n")));
        QTRY_VERIFY_WITH_TIMEOUT(holdsOpen(gate.program.processId(), gate.mobile.portPath()), 10000);

        // 카보: the ten characters after STX are the card's header
        const QByteArray frame("\x02" "ABCDEFGHIJ1|20231234\x03");
        for (int i = 0; i < 10; ++i) {
            gate.mobile.send(frame.mid(i * frame.size() / 10, (i + 1) * frame.size() / 10 - i * frame.size() / 10));
            QThread::msleep(20);
        }
        QTRY_VERIFY_WITH_TIMEOUT(gate.receivedLines(1), 10000);
        // whatever a split read had delivered would stand between the two lines
        gate.mobile.send("\x02" "ABCDEFGHIJ2|7\x03");
        QTRY_VERIFY_WITH_TIMEOUT(gate.receivedLines(2), 10000);
        QCOMPARE(gate.received, QByteArray("dwData=1 cbData=16 text=20231234\ndwData=2 cbData=2 text=7\n"));
    }
};

QTEST_GUILESS_MAIN(TestMobileProgram)
#include "test_mobile_program.moc"
