// The key events that type a text.
#include "channels/keystroke.h"
#include "recording_keystrokes.h"

#include <QTest>

namespace {

constexpr quint8 kShift = KeyEvent::kLShift;
constexpr quint32 kUp = KeyEvent::kKeyUp;

// Builds one expected event from a virtual key, scan code, flags and a Latin-1 character. In the
// rows below the scan code is given only on key down and is 0 on key up.
KeyEvent key(quint8 vk, quint8 scan, quint32 flags, char c) { return {vk, scan, flags, QChar::fromLatin1(c)}; }
// A Shift event carries no scan code and a null character: shift(0) is the press and shift(kUp)
// the release.
KeyEvent shift(quint32 flags) { return {kShift, 0, flags, {}}; }

} // namespace

Q_DECLARE_METATYPE(QList<KeyEvent>)

class TestKeystroke : public QObject {
    Q_OBJECT
private slots:
    void typeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<KeyEvent>>("events");
        // Each character gives key down, a Shift release and key up, with a Shift press first when
        // it needs one. The release comes even when Shift was never pressed, as for 'a' and '1'.
        // Enter ('\r') goes out as virtual key 13 with no Shift release at all.
        QTest::newRow("a1B and Enter") << "a1B\r"
                                       << QList<KeyEvent>{key('A', 0x1E, 0, 'a'), shift(kUp), key('A', 0, kUp, 'a'),
                                                          key('1', 0x02, 0, '1'), shift(kUp), key('1', 0, kUp, '1'),
                                                          shift(0), key('B', 0x30, 0, 'B'), shift(kUp), key('B', 0, kUp, 'B'),
                                                          key(13, 0, 0, '\r'), key(13, 0, kUp, '\r')};
        // The same key as the hyphen row; only the Shift press before it differs.
        QTest::newRow("underscore shifted") << "_" << QList<KeyEvent>{shift(0), key(0xBD, 0x0C, 0, '_'), shift(kUp), key(0xBD, 0, kUp, '_')};
        QTest::newRow("double quote shifted") << "\"" << QList<KeyEvent>{shift(0), key(0xDE, 0x28, 0, '"'), shift(kUp), key(0xDE, 0, kUp, '"')};
        QTest::newRow("hyphen plain") << "-" << QList<KeyEvent>{key(0xBD, 0x0C, 0, '-'), shift(kUp), key(0xBD, 0, kUp, '-')};
        QTest::newRow("apostrophe plain") << "'" << QList<KeyEvent>{key(0xDE, 0x28, 0, '\''), shift(kUp), key(0xDE, 0, kUp, '\'')};
        // A character the layout has no key for still comes with its own character, and with 0xFF
        // as its key and scan code.
        QTest::newRow("no key for it") << QStringLiteral("가")
                                       << QList<KeyEvent>{{0xFF, 0xFF, 0, QChar(0xAC00)}, shift(kUp), {0xFF, 0, kUp, QChar(0xAC00)}};
        // Empty text types nothing, not even a Shift release.
        QTest::newRow("empty") << "" << QList<KeyEvent>{};
    }
    void typeText()
    {
        QFETCH(QString, text);
        QFETCH(QList<KeyEvent>, events);
        RecordingKeystrokeSink sink;
        // The sink records every event TypeText emits, in order, so the whole sequence is compared
        // at once.
        TypeText({sink, systemKeyLayout()}, text);
        QCOMPARE(sink.events, events);
    }

    void shiftMatchesTheSymbolSet()
    {
        // Space is in the plain set, so it must not ask for Shift.
        const QString shifted = QStringLiteral("~!@#$%^&*()_+{}|:<>?\"ABCXYZ");
        const QString plain = QStringLiteral("`1234567890-=[]\\;',./abcxyz ");
        for (QChar c : shifted)
            QVERIFY2(needsShift(c, systemKeyLayout()), qPrintable(QString(c)));
        for (QChar c : plain)
            QVERIFY2(!needsShift(c, systemKeyLayout()), qPrintable(QString(c)));
    }
};

// Runs without a display, so the tests need no window system.
QTEST_GUILESS_MAIN(TestKeystroke)
#include "test_keystroke.moc"
