#pragma once

class CheckTable;
struct Context;

// One row per reader port: SKIP when not used ("0", "사용안함"); the number and settings
// valid, no second reader on the same device, the device trusted, present and openable now
// (not held by another program), or held by the service running on this home (asked over
// its status socket). A port without its link in SERIAL_DEVICE_DIR is WARN, naming the
// device the service falls back to. The port is closed again at once; nothing is read from
// it or written to it.
void checkPorts(CheckTable &table, const Context &ctx);
