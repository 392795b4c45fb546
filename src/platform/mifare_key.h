#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// The reader key of a Mifare card, as the site's closed key library computes it: the card
// number (8 characters, handed over as a zero-terminated ANSI string) in, the 12 bytes of key
// data the library writes into its key buffer out. The routine's own result is not used.
using MifareKey = std::function<QByteArray(const QByteArray &cardNumber)>;

// `GetMifareKey` of the closed library at `libraryPath` (platform/closed_library.h), kept loaded for
// as long as the returned function lives. On Windows an empty path means the library's own
// name, S1_MifareKey.dll; on Linux an empty path loads nothing. A null function when the
// library or its routine cannot be loaded; `error` then names the library and says why (it
// stays empty when no library was asked for).
MifareKey loadMifareKeyLibrary(const QString &libraryPath, QString &error);

// Fills a key buffer of 12 NUL bytes and a terminating zero through `getMifareKey` with the
// card number as a writable zero-terminated copy, and returns the 12 key bytes.
template <typename Routine>
QByteArray callGetMifareKey(Routine getMifareKey, const QByteArray &cardNumber)
{
    QByteArray card = cardNumber; // QByteArray keeps a zero after its data
    char key[13] = {};
    getMifareKey(card.data(), key);
    return QByteArray(key, 12);
}
