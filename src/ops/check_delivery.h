#pragma once

class CheckTable;
struct Context;

// The row of the way IDs reach the gate application (keystrokes, or copy-data when
// S_LOCKER_YN is Y), the rows of the log folder, the capture folder and the metrics file.
void checkDelivery(CheckTable &table, const Context &ctx);
void checkLogFolder(CheckTable &table, const Context &ctx);
void checkCaptureFolder(CheckTable &table, const Context &ctx);
void checkMetricsFile(CheckTable &table, const Context &ctx);
