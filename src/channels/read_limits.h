#pragma once

#include <QString>

struct Context;
struct ReadBuffer;

// The longest read a reader may send ([LOCAL] READ_MAX_BYTES, default 4096 bytes): anything
// longer is a stuck or babbling device, never an ID.
int maxReadBytes(const Context &ctx);

// True for a read longer than that; it is dropped with one line `where` + ": read too long".
bool refuseTooLong(Context &ctx, const ReadBuffer &read, const QString &where);
