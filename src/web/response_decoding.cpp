#include "web/response_decoding.h"

#include <QHash>
#include <algorithm>

namespace {

// Below this many pairs a run that does not decode one character per pair is read pair by pair.
constexpr qsizetype kFewPairs = 64;

// Writes the decoded text in the order byte_to_string defines: the ASCII bytes as they come,
// each pair's text where its second byte is.
class PairWriter {
public:
    PairWriter(const QByteArray &data, QString &out) : m_data(data), m_out(out) {}

    void write(QStringView pairText)
    {
        for (int seen = 0; seen < 2; ++m_cursor) {
            const auto b = static_cast<unsigned char>(m_data[m_cursor]);
            if (b < 0x80)
                m_out += QChar(b);
            else
                ++seen;
        }
        m_out += pairText;
    }
    // The ASCII bytes after the last pair; a lead byte left over is dropped.
    void finish()
    {
        for (; m_cursor < m_data.size(); ++m_cursor)
            if (static_cast<unsigned char>(m_data[m_cursor]) < 0x80)
                m_out += QChar(static_cast<unsigned char>(m_data[m_cursor]));
    }

private:
    const QByteArray &m_data;
    QString &m_out;
    qsizetype m_cursor = 0;
};

// True when `text` has one character of the code page for each of `pairs` pairs. Then every
// character took exactly two bytes, so the run decoded pair by pair, as each pair alone would.
bool onePerPair(const QString &text, qsizetype pairs)
{
    if (text.size() != pairs)
        return false;
    return std::none_of(text.begin(), text.end(), [](QChar c) { return AnsiCodec::isEscapedByte(c); });
}

// Decodes a run of pairs as decoding each pair alone would, with one conversion for a run the
// code page reads cleanly; a run with bytes it cannot read is split until the pairs at fault
// are read alone (each distinct pair once, `known` keeps them).
void decodePairs(const QByteArray &pairs, const AnsiCodec &codec, QHash<QByteArray, QString> &known, PairWriter &out)
{
    const qsizetype count = pairs.size() / 2;
    if (count > 1) {
        const QString whole = codec.decode(pairs);
        if (onePerPair(whole, count)) {
            for (const QChar &c : whole)
                out.write(QStringView(&c, 1));
            return;
        }
        if (count > kFewPairs) {
            const qsizetype half = count / 2 * 2;
            decodePairs(pairs.left(half), codec, known, out);
            decodePairs(pairs.mid(half), codec, known, out);
            return;
        }
    }
    for (qsizetype i = 0; i < pairs.size(); i += 2) {
        const QByteArray pair = pairs.mid(i, 2);
        auto it = known.find(pair);
        if (it == known.end())
            it = known.insert(pair, codec.decode(pair));
        out.write(*it);
    }
}

} // namespace

QString byte_to_string(const QByteArray &Data, const AnsiCodec &codec)
{
    QByteArray pairs;
    for (const char ch : Data)
        if (static_cast<unsigned char>(ch) >= 0x80)
            pairs += ch;
    if (pairs.size() % 2)
        pairs.chop(1);
    QString text;
    text.reserve(Data.size());
    PairWriter out(Data, text);
    QHash<QByteArray, QString> known;
    decodePairs(pairs, codec, known, out);
    out.finish();
    return text;
}

namespace {

// The number of bytes of the sequence that `lead` (0x80 or above) starts: bit 0x20 clear
// gives two, a true four-byte lead (0xF0 to 0xF7) four, any other byte three.
int sequenceLength(unsigned char lead)
{
    if (!(lead & 0x20))
        return 2;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 3;
}

void appendCodePoint(QString &text, char32_t code)
{
    if (code > 0x10FFFF)
        code = 0xFFFD;
    if (code > 0xFFFF)
        text += QString::fromUcs4(&code, 1);
    else
        text += QChar(static_cast<char16_t>(code));
}

} // namespace

QString UTF8_Encode2(const QByteArray &Data)
{
    static constexpr unsigned char kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
    QString text;
    qsizetype i = 0;
    while (i < Data.size()) {
        const auto lead = static_cast<unsigned char>(Data[i]);
        if (lead < 0x80) {
            text += QChar(lead);
            ++i;
            continue;
        }
        const int length = sequenceLength(lead);
        if (i + length > Data.size()) {
            text += QChar(QChar::ReplacementCharacter); // a sequence cut off by the end
            break;
        }
        char32_t code = lead & kLeadMask[length];
        for (int k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(Data[i + k]) & 0x3F);
        appendCodePoint(text, code);
        i += length;
    }
    return text;
}

QString decodeAnswerBody(const QByteArray &body, const AnsiCodec &codec, QString &text)
{
    text = byte_to_string(body, codec);
    const QString ansi = text;
    if (ansi.contains(QLatin1String("UTF-8"), Qt::CaseInsensitive))
        text = UTF8_Encode2(body);
    return ansi;
}
