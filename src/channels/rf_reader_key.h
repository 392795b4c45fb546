#pragma once

#include "platform/mifare_key.h"

struct Context;

// The reader key routine of this installation: GetMifareKey of the library that [LOCAL]
// MIFARE_KEY_LIBRARY names (on Windows S1_MifareKey.dll when the key is absent), else the
// built-in reference key when no library is asked for (Linux without the key). A library that
// is asked for but cannot be loaded, or lacks the routine, is logged once, and the routine
// returned throws RuntimeError 48 (the library and why) for each card: no key is sent.
MifareKey siteMifareKey(Context &ctx);

// The built-in reference: every card's key is the Mifare transport key, the 12 hex digits
// FFFFFFFFFFFF, which a card that was never given a key of its own answers to.
QByteArray referenceMifareKey(const QByteArray &cardNumber);
