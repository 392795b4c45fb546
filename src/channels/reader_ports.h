#pragma once

#include <QString>

// What a reader's port setting holds when the reader is not used (besides "0").
inline const QString kPortNotUsed = QStringLiteral("사용안함");

// The reader ports as the window sees them: it edits their settings and asks for the ports
// to be closed and opened again; the program owns them.
class ReaderPorts {
public:
    virtual ~ReaderPorts() = default;
    // Closes the three ports; closing a closed port is no error.
    virtual void close() = 0;
    // Opens the ports from the settings in order: RF, mobile, barcode. A port set to
    // kPortNotUsed or "0" stays closed as not used. The first that fails to open is logged
    // and shown as an error of `routine` ("<routine> : RF COM[n]") and the ports after it
    // stay closed.
    virtual void open(const QString &routine) = 0;
};
