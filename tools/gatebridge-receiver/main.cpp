// gatebridge-receiver NAME [SOCKET_DIR]: plays the gate application. It stands as the window
// titled NAME for the copy-data records gatebridge sends and prints one line
// "dwData=N cbData=N text=TEXT" per record at once, TEXT being the record's ANSI bytes up to
// the zero byte. On Windows NAME is a hidden top-level window receiving WM_COPYDATA; on Linux
// a local socket in SOCKET_DIR, gatebridge's COPYDATA_SOCKET_DIR ($XDG_RUNTIME_DIR, else the
// temp folder, when not given).
#include "record_line.h"
#include "tool_info.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

const char kUsage[] = "usage: gatebridge-receiver NAME [SOCKET_DIR]\n"
                      "Plays the gate application: listens as the window titled NAME for the copy-data\n"
                      "records gatebridge sends and prints \"dwData=N cbData=N text=TEXT\" for each.\n"
                      "SOCKET_DIR is gatebridge's COPYDATA_SOCKET_DIR (Linux; default: $XDG_RUNTIME_DIR,\n"
                      "else the temp folder).\n";

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (const std::optional<int> done = answerToolInfo(args, "gatebridge-receiver", QString::fromUtf8(kUsage)))
        return *done;
    // a NAME that looks like an option is a mistyped one, not a window to listen as
    if (args.isEmpty() || args.size() > 2 || args[0].startsWith(QLatin1String("--"))) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const AnsiCodec codec;
    return receiveCopyData(args[0], args.value(1), [&codec](const CopyDataRecord &record) {
        printRecord(record, codec);
    });
}
