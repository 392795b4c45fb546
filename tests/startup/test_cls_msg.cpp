/*
 * Checks that clsMsg hands each kind of message box to the sink with its own title, style and
 * text, as RecordingMessageSink keeps them in call order, that a yes/no question turns the sink's
 * answer into a return value, and that the error box lays out code, description and place on three
 * CRLF-separated lines.
 */
#include "startup/cls_msg.h"

#include <QTest>

class TestClsMsg : public QObject {
    Q_OBJECT
private slots:
    void boxes()
    {
        RecordingMessageSink sink;
        clsMsg msg(sink);
        const QString text = QStringLiteral("t");
        msg.msdConfirmMsgBox(text);
        msg.msdErrorMsgBox(text);
        msg.msdWarningMsgBox(text);
        // Queued answers are taken one per question: No gives 7, the other value also gives 7, and
        // the third question, with the queue used up, gives 6.
        sink.answers = {MsgAnswer::No, 2 /* anything else */};
        QCOMPARE(msg.msdQuestionYNMsgBox(text), 7);
        QCOMPARE(msg.msdQuestionYNMsgBox(text), 7);
        QCOMPARE(msg.msdQuestionYNMsgBox(text), 6);
        const QList<std::pair<QString, int>> want = {{"Confirm !!!", 64}, {"Error !!!", 16}, {"Warning !!!", 48},
                                                     {"Question !!!", 36}};
        // Indexes 0 to 3 are the three plain boxes and the first question, in call order.
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(sink.shown[i].title, want[i].first);
            QCOMPARE(sink.shown[i].style, want[i].second);
            QCOMPARE(sink.shown[i].text, text);
        }
    }

    void errorBox()
    {
        RecordingMessageSink sink;
        clsMsg msg(sink);
        msg.msdVBErrorMsgBox(QStringLiteral("cmdHide_Click : RF COM[9600,N,8,1]"),
                             ErrorInfo{8005, QStringLiteral("Port already open")});
        // Without ErrorInfo the box shows code 0 and an empty description.
        msg.msdVBErrorMsgBox(QStringLiteral("nowhere"));
        QCOMPARE(sink.shown[0].title, QStringLiteral("Error !!!"));
        QCOMPARE(sink.shown[0].style, 16);
        QCOMPARE(sink.shown[0].text, QStringLiteral("Error Code : 8005\r\nDescription : Port already open\r\n"
                                                    "Where : cmdHide_Click : RF COM[9600,N,8,1]"));
        QCOMPARE(sink.shown[1].text, QStringLiteral("Error Code : 0\r\nDescription : \r\nWhere : nowhere"));
    }
};

QTEST_GUILESS_MAIN(TestClsMsg)
#include "test_cls_msg.moc"
