#pragma once

// The programs write their text as UTF-8. On Windows a console shows the bytes it gets in its
// output code page (949 on a Korean system), so for as long as a program writes to a console
// that code page is UTF-8, and the console's own is restored at the end (it belongs to the
// console and outlives the program). Pipes and files get the UTF-8 bytes unchanged. Nothing
// to do on Linux, where terminals take UTF-8.

// Called first thing in a command-line tool's main.
void useUtf8ConsoleOutput();

// For a GUI program (gatebridge.exe has no console of its own) given an option that answers
// on standard output (--check, --status): when it was started from a console without its
// output redirected, its standard output and error go to that console, as UTF-8. Started
// otherwise (Explorer, a pipe, a file), nothing changes. Never for the tray program itself:
// a process attached to a console ends when that console is closed.
void useParentConsoleOutput();
