#pragma once

#include "channels/delivery_box.h"
#include "channels/read_frame.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// How a read ended for the gate application.
enum class ReadOutcome {
    Delivered,  // a result went to the gate application
    Refused,    // the rules gave nothing to deliver (or the read was too long)
    Failed,     // an error ended the read, or copy-data found no receiver that took it
    Suppressed, // a repeat of the last delivery within REPEAT_SUPPRESS_MS
};
QString outcomeName(ReadOutcome outcome);

// One read as the service handled it, for the capture and the live status: the bytes each
// poll returned, and what reached the gate application, in the captures' event words
// ("result: T", "typed: T", "copydata: N T", "beep").
struct ReadRecord {
    ResultBox box = ResultBox::Barcode;
    QDateTime at;
    QString site;
    QList<ReadChunk> chunks;
    QStringList events;
    ReadOutcome outcome = ReadOutcome::Refused;
    QString error;
};
