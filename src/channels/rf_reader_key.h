#pragma once

#include "platform/mifare_key.h"

struct Context;

// The reader key routine of this installation: GetMifareKey of the library that [LOCAL]
// MIFARE_KEY_LIBRARY names (on Windows S1_MifareKey.dll when the key is absent), else the
// built-in reference key. A library that is named but cannot be loaded is logged once.
MifareKey siteMifareKey(Context &ctx);

// The built-in reference: every card's key is the Mifare transport key, the 12 hex digits
// FFFFFFFFFFFF, which a card that was never given a key of its own answers to.
QByteArray referenceMifareKey(const QByteArray &cardNumber);
