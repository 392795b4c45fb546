#pragma once

#include <QString>

// Values from a read go into request URLs through these, so a read holding "&", "#", "?",
// "=", "+", "%", a blank or a control character cannot add, cut or change parameters.
// A reader byte of 128 or more (held as U+DC00 + byte) goes out as that byte, percent-
// encoded: the server gets the read's own bytes (CP949 "가", B0 A1, gives "%B0%A1"), never
// an encoding of the escaped character. Every other character (letters, digits, ".", "-",
// "/", text decoded from a code page ...) stays as it is, so normal reads go out exactly as
// before.

// `value` with the characters above percent-encoded ("A&B" gives "A%26B").
QString urlValue(const QString &value);

// A parameter text a caller built around a read's value: "?name=value" or "&name=value"
// keeps everything up to its first "=" and encodes the rest; any other text is a bare
// value and is encoded whole.
QString urlParameterText(const QString &text);
