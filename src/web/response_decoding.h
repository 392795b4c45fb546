#pragma once

#include "core/ansi_codec.h"

#include <QByteArray>
#include <QString>

// The two ways an answer body of a site web service turns into text.

// ANSI double-byte decoding: a byte below 0x80 is a character of its own (a pending lead
// byte stays pending across it); two bytes of 0x80 or above make one double-byte character
// of the code page; a lead byte left over at the end is dropped. A pair the code page cannot
// read keeps its bytes as escaped characters. Bodies of any length decode, in time linear in
// their length: the pairs are converted together, not one converter per pair.
QString byte_to_string(const QByteArray &Data, const AnsiCodec &codec);

// UTF-8 decoding (the name is historical: it decodes). Valid UTF-8 gives its characters,
// four-byte sequences included. Continuation bytes are not checked: a byte of 0x80 or above
// with bit 0x20 clear starts two bytes, 0xF0 to 0xF7 four, any other three; code points
// beyond U+10FFFF give U+FFFD. A sequence cut off by the end of the body gives one U+FFFD
// after the text decoded so far.
QString UTF8_Encode2(const QByteArray &Data);

// The text of an answer body: `text` becomes the ANSI decoding and then, when that says
// "UTF-8" (any case), the UTF-8 decoding of the same bytes. Returns the ANSI decoding.
QString decodeAnswerBody(const QByteArray &body, const AnsiCodec &codec, QString &text);
