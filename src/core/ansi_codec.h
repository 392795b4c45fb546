#pragma once

#include <QByteArray>
#include <QString>

// The system's ANSI code page (CP949 unless an installation names another). UTF-8 (also
// "UTF8" or 65001) is read and written whole, sequences of up to four bytes, without the
// system's converter.
// Bytes that the code page cannot decode map one to one onto the characters
// U+DC80..U+DCFF and encode back to the same byte, so every byte string survives
// decode followed by encode unchanged. Characters the code page lacks encode as "?".
class AnsiCodec {
public:
    explicit AnsiCodec(QString codePage = QStringLiteral("CP949"));

    const QString &codePage() const { return m_codePage; }
    // False when the platform has no converter for the code page; the codec then
    // treats text as single bytes (ASCII, escaped bytes for the rest).
    bool isValid() const { return m_valid; }

    QByteArray encode(const QString &text) const;
    QString decode(const QByteArray &bytes) const;

    static constexpr char16_t kEscapeBase = 0xDC00;
    static bool isEscapedByte(QChar c) { return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF; }

private:
    QString m_codePage;
    bool m_valid = false;
    bool m_utf8 = false;
};
