#pragma once

#include <QStringList>

// The card issuer's procedure as a PostgreSQL function: it answers from dodiva.answer by
// card number and keeps every call's inputs, and the statement that called it, in
// dodiva.received.
const QStringList &dodivaSchema();
