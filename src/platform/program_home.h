#pragma once

#include <QString>

// The program's home, the folder of TOLVANEX.ini and the daily log, found the same way
// whoever starts the program and in whatever form (the service, --check, --status):
//   1. $GATEBRIDGE_HOME when it is set and not empty;
//   2. else the folder of the executable when TOLVANEX.ini is there, or when the user may
//      write that folder (a copied or unpacked program keeps its settings beside it);
//   3. else the user's configuration folder: ~/.config/gatebridge ($XDG_CONFIG_HOME when set;
//      on Windows the user's local application data).
// Nothing is created; the service makes the folder of rule 3 at its start.
QString programHome();

// True when the user may write `dir` as a home on rule 2. The superuser may write every
// installed folder (/usr/bin), so on POSIX it never takes a home there by its rights alone.
bool userMayWriteHome(const QString &dir);
