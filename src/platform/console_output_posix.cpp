/*
 * Empty on POSIX, so every program can call both unconditionally.
 */
#include "platform/console_output.h"

void useUtf8ConsoleOutput() {}

void useParentConsoleOutput() {}
