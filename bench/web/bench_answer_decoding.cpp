// What decoding an answer body costs against a plain decode of the same bytes: the ANSI
// decoding of a Korean answer and the UTF-8 decoding, on bodies of 10 KB to 1 MB.
#include "core/ansi_codec.h"
#include "web/response_decoding.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

// Takes the fastest of five runs in microseconds; best starts at -1 so that the first run sets it.
template <typename Decode> qint64 bestOfFiveUs(Decode decode)
{
    qint64 best = -1;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        decode();
        const qint64 us = t.nsecsElapsed() / 1000;
        best = best < 0 ? us : std::min(best, us);
    }
    return best;
}

// Repeats the item until text.size() * 2, the UTF-16 byte count, reaches kilobytes * 1024. For 10
// that means about 5,120 characters. The printed size is the ANSI length, which differs from this.
QString answerText(int kilobytes)
{
    const QString item = QStringLiteral("<item><USER_NAME>홍길동</USER_NAME><PID>2019123456</PID></item>\r\n");
    QString text = QStringLiteral("<?xml version=\"1.0\"?><root>");
    while (text.size() * 2 < kilobytes * 1024)
        text += item;
    return text + QStringLiteral("</root>");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const AnsiCodec codec;
    for (const int kb : {10, 100, 1024}) {
        const QString text = answerText(kb);
        // Both encodings are made once, outside the timed lambdas, so only decoding is measured.
        const QByteArray ansi = codec.encode(text);
        const QByteArray utf8 = text.toUtf8();
        const qint64 plainAnsi = bestOfFiveUs([&] { codec.decode(ansi); });
        const qint64 ours = bestOfFiveUs([&] { byte_to_string(ansi, codec); });
        const qint64 plainUtf8 = bestOfFiveUs([&] { (void)QString::fromUtf8(utf8); });
        const qint64 ourUtf8 = bestOfFiveUs([&] { UTF8_Encode2(utf8); });
        // The ratio divides by at least 1, so a plain decode that takes under a microsecond does
        // not divide by zero.
        qInfo("%5d KB: byte_to_string %lld us, plain ANSI decode %lld us (%.1fx); UTF8_Encode2 %lld us, "
              "QString::fromUtf8 %lld us",
              int(ansi.size() / 1024), ours, plainAnsi, double(ours) / double(std::max<qint64>(plainAnsi, 1)),
              ourUtf8, plainUtf8);
    }
    return 0;
}
