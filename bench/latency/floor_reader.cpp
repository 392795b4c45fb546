// bench_floor_reader DEVICE NAME SOCKET_DIR [keys]: the least a reader bridge can do, as the
// floor the service's latency is read against: epoll on the device, split at ETX, drop STX, CR
// and LF, and send the same copy-data record to the same receiver, or with "keys" type the
// same text and Enter through XTest, as the service does.
#include "channels/delivery.h"
#include "channels/keystroke.h"
#include "core/ansi_codec.h"
#include "platform/copy_data.h"

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <fcntl.h>
#include <sys/epoll.h>
#include <termios.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: bench_floor_reader DEVICE NAME SOCKET_DIR [keys]\n");
        return 2;
    }
    const int fd = ::open(argv[1], O_RDONLY | O_NOCTTY);
    if (fd < 0)
        return 1;
    termios raw{};
    tcgetattr(fd, &raw);
    cfmakeraw(&raw);
    tcsetattr(fd, TCSANOW, &raw);
    const int ep = epoll_create1(0);
    epoll_event ev{EPOLLIN, {}};
    epoll_ctl(ep, EPOLL_CTL_ADD, fd, &ev);
    const auto sink = makeCopyDataSink(QString::fromLocal8Bit(argv[3]));
    const bool typeKeys = argc == 5 && QByteArray(argv[4]) == "keys";
    const auto keys = makeKeystrokeSink(QStringLiteral("xtest"), [](const QString &) {});
    const Keyboard keyboard{*keys, systemKeyLayout()};
    const QString name = QString::fromUtf8(argv[2]);
    const AnsiCodec codec;
    QByteArray pending;
    for (;;) {
        epoll_event got{};
        if (epoll_wait(ep, &got, 1, -1) <= 0)
            continue;
        char buf[4096];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            return 0;
        pending.append(buf, n);
        for (qsizetype end; (end = pending.indexOf('\x03')) >= 0;) {
            QByteArray frame = pending.left(end);
            pending.remove(0, end + 1);
            frame.replace('\x02', "").replace('\r', "").replace('\n', "");
            const QString result = codec.decode(frame.trimmed());
            if (typeKeys)
                TypeText(keyboard, result + u'\r');
            else
                sink->send(name, 0, makeCopyDataRecord(CopyDataFields::of(result), codec));
        }
    }
}
