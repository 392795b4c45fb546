#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// Takes a fuzz input apart into the values a target needs; every take succeeds, giving zeros
// and empty texts once the input is used up, so any input is a valid one.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}

    bool empty() const { return m_pos >= m_size; }
    std::uint8_t byte() { return empty() ? 0 : m_data[m_pos++]; }
    // A number in [0, count), count > 0.
    int pick(int count) { return byte() % count; }
    // Up to `max` bytes, the count taken from the input first.
    QByteArray bytes(int max);
    // Everything not taken yet.
    QByteArray rest();
    // Text of up to `max` UTF-16 units, lone surrogates included.
    QString utf16(int max);
    QString restUtf16();

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};
