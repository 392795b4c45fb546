#pragma once

#include <QChar>

// The control characters readers frame their data with, as characters of a read's text.
namespace ctl {
constexpr QChar NUL = u'\x00';
constexpr QChar STX = u'\x02';
constexpr QChar ETX = u'\x03';
constexpr QChar LF = u'\x0a';
constexpr QChar CR = u'\x0d';
} // namespace ctl
