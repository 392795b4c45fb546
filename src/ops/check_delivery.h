#pragma once

class CheckTable;
struct Context;

// The row of the way IDs reach the gate application (keystrokes, or copy-data when
// S_LOCKER_YN is Y) and the row of the log folder.
void checkDelivery(CheckTable &table, const Context &ctx);
void checkLogFolder(CheckTable &table, const Context &ctx);
