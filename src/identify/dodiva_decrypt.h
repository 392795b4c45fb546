#pragma once

#include <QString>

struct Context;

// The decryption status of a mobile card read at site dizi, "TR" or "SU" when the buffer
// was decrypted. The card issuer's closed library named by [LOCAL] DODIVA_LIBRARY decrypts
// `buffer` in place through its routine DodivaDecrypt; without such a library nothing
// decrypts the buffer and the status is empty, so the read is refused as undecryptable.
// Throws RuntimeError 48/453 for a library that cannot be loaded or lacks the routine.
QString diziMobileStatus(Context &ctx, QString &buffer);

// The routine's buffer: the read's ANSI bytes and a closing zero, the longest read it takes.
inline constexpr int kDodivaBufferBytes = 1024;
