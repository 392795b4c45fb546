#pragma once

#include <QStringList>

// A site's user and block tables with the cases the user checks care about:
// U1 (patron 20, count 2, expires 2026-12-05, blocks C then B), U2 (patron 30, expired
// 2026-12-04, blocks B then A), U3 (NULL fields), O'Neil (quote in the ID, count "12abc",
// block A), BIG (count outside 16 bits); and a card table of untyped columns holding the
// number 1001.
const QStringList &siteTables();

inline const QString kUserSql = QStringLiteral("SELECT id, pat, dept, cnt, exp FROM users WHERE id = '#USER_ID#'");
inline const QString kBlockSql = QStringLiteral("SELECT code FROM blocks WHERE id = '#USER_ID#' ORDER BY seq");
