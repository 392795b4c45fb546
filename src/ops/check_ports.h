#pragma once

class CheckTable;
struct Context;

// One row per reader port: the number and settings valid, the device present, and openable
// now (not held by another program). The port is closed again at once; nothing is read
// from it or written to it.
void checkPorts(CheckTable &table, const Context &ctx);
