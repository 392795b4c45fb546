/*
 * Prints one copy-data record as a flushed line, its text decoded from the bytes before the first
 * zero byte, or from all bytes when there is none.
 */
#include "record_line.h"

#include <cstdio>

void printRecord(const CopyDataRecord &record, const AnsiCodec &codec)
{
    const qsizetype end = record.data.indexOf('\0');
    const QString text = codec.decode(end < 0 ? record.data : record.data.left(end));
    std::printf("dwData=%u cbData=%u text=%s\n", record.dwData, record.cbData, text.toUtf8().constData());
    std::fflush(stdout);
}
