#pragma once

#include "startup/context.h"

#include <QString>

// The platform-only web settings of the [LOCAL] section.

// QR_AUTH_URL: scheme, host and port of the QR authorization server.
inline constexpr const char *kDefaultQrAuthUrl = "http://localhost";
// WEB_TIMEOUT_SEC: how long a lookup of clsHAKSA_BT waits for its answer in all.
inline constexpr int kDefaultWebTimeoutSec = 30;

// WEB_MAX_ANSWER_KB: the largest answer body a web check reads, in KB (1024 bytes). Site
// answers are a few hundred bytes; the cap keeps a broken or hostile server from filling memory.
inline constexpr int kDefaultWebMaxAnswerKb = 1024;
inline constexpr int kMaxWebMaxAnswerKb = 1024 * 1024;

// The QR authorization server without a trailing "/"; "http://" is put in front of a value
// without a scheme.
QString qrAuthServer(const Context &ctx);

// The wait limit of the class's lookups in milliseconds; a value that is not a whole
// number of seconds from 1 up gives the default.
qint64 webTimeoutMs(const Context &ctx);

// The answer cap in bytes; a value that is not a whole number from 1 to 1048576 gives the default.
qint64 webMaxAnswerBytes(const Context &ctx);

// The client address text that the mobile ID web check sends as `p`: WEB_CLIENT_IP for
// sites zo and vu, WEB_CLIENT_IP_WONKWANG for site 원광. Empty (no `p`) unless set.
QString webClientAddress(const Context &ctx);
QString webClientAddressWonkwang(const Context &ctx);
