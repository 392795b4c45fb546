/*
 * Implements the multi-byte takes of FuzzInput: each copies from the current position and moves it
 * forward, never past the end, so a used-up input gives empty arrays and texts.
 */
#include "fuzz_input.h"

#include <algorithm>

QByteArray FuzzInput::bytes(int max)
{
    const int count = max > 255 ? byte() | byte() << 8 : byte();
    // The count is reduced modulo max + 1, then capped by what remains; e.g. count 1296 with max
    // 1100 asks for 195 bytes.
    const std::size_t wanted = std::min<std::size_t>(count % (max + 1), m_size - std::min(m_pos, m_size));
    const QByteArray out(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(wanted));
    m_pos += wanted;
    return out;
}

QByteArray FuzzInput::rest()
{
    const std::size_t from = std::min(m_pos, m_size);
    m_pos = m_size;
    return QByteArray(reinterpret_cast<const char *>(m_data + from), qsizetype(m_size - from));
}

namespace {

// Pairs bytes into UTF-16 units with the first byte low, dropping an odd last byte.
QString fromUtf16Bytes(const QByteArray &b)
{
    QString out;
    for (qsizetype i = 0; i + 1 < b.size(); i += 2)
        out += QChar(char16_t(std::uint8_t(b[i]) | std::uint8_t(b[i + 1]) << 8));
    return out;
}

} // namespace

QString FuzzInput::utf16(int max)
{
    return fromUtf16Bytes(bytes(2 * max));
}

QString FuzzInput::restUtf16()
{
    return fromUtf16Bytes(rest());
}
