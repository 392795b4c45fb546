#pragma once

#include "decode_options.h"

// Replays every read of the capture file of `options` as the decode tool runs a read: each
// with the settings of the options, then the read's site and settings, its clock and logging
// mode, its QR table in a scratch SQLite database (DSN1). Each read's events follow a line
// "read: LINE RULE". Reads that need a web service are skipped with a line on standard
// error. 0 when the file was read, 2 when not.
int replayCapture(const DecodeOptions &options);
