// gatebridge-receiver NAME [SOCKET_DIR]: plays the gate application. It stands as the window
// titled NAME for the copy-data records gatebridge sends and prints one line
// "dwData=N cbData=N text=TEXT" per record at once, TEXT being the record's ANSI bytes up to
// the zero byte. On Windows NAME is a hidden top-level window receiving WM_COPYDATA; on Linux
// a local socket in SOCKET_DIR, gatebridge's COPYDATA_SOCKET_DIR ($XDG_RUNTIME_DIR, else the
// temp folder, when not given).
#include "record_line.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.size() > 2) {
        std::fprintf(stderr, "usage: gatebridge-receiver NAME [SOCKET_DIR]\n");
        return 2;
    }
    const AnsiCodec codec;
    return receiveCopyData(args[0], args.value(1), [&codec](const CopyDataRecord &record) {
        printRecord(record, codec);
    });
}
