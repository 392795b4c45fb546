#pragma once

class CheckTable;
struct Context;

// The rows of the configuration file itself: found, readable and writable (the service writes
// every key back at start); keys the service does not know; values it will cut or not
// understand. Reads the file only.
void checkIniFile(CheckTable &table, const Context &ctx);
