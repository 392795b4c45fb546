#pragma once

#include <QString>

// The result box of each reader channel on the main window, which also names the reader.
enum class ResultBox { RF, Mobile, Barcode }; // txtLAST, txtMobile, txtBarcode

// "rf", "mobile", "barcode": the channel's name in captures, status and the tools.
QString readerName(ResultBox box);
