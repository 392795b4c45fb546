#pragma once

#include <QString>

// Inside a catch block: the description of the error being handled, for LastErrorText.
// A RuntimeError gives its description, a library's std::exception its what() text.
QString caughtErrorDescription();
