/*
 * Answers the arguments handled before the program starts its work: --version and --help print to
 * stdout and give exit status 0, and any remaining argument beginning with "--" is refused on
 * stderr with the usage text and status 2. Each check returns nullopt when it does not apply, so
 * the caller goes on. Arguments are decoded from the local 8-bit encoding, skipping the program
 * name.
 */
#include "command_line.h"

#include "core/version.h"
#include "platform/program_home.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace {

QString usage()
{
    return QStringLiteral(
        "usage: gatebridge [MODE [TEST]]\n"
        "       gatebridge ?\n"
        "       gatebridge --check [--json]\n"
        "       gatebridge --status [--json]\n"
        "       gatebridge --help | -h | --version\n"
        "  MODE      logging mode: 1 the daily log file, 2 message boxes, 4 syslog, 8 nothing,\n"
        "            9 the log file with detailed trace lines (flags add up; &H for hexadecimal)\n"
        "  TEST      1 shows the test buttons\n"
        "  ?         shows the usage box\n"
        "  --check   checks the settings, ports, data sources, web addresses and delivery,\n"
        "            changes nothing; exit status 0 when nothing failed\n"
        "  --status  prints the reader status of the instance running on this home\n"
        "  --json    the same in JSON\n");
}

void print(FILE *stream, const QString &text)
{
    // Output uses the local 8-bit encoding, the same one givenArguments decodes with.
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

QStringList givenArguments(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    return args;
}

std::optional<int> answerInfoRequest(int argc, char *argv[])
{
    const QStringList args = givenArguments(argc, argv);
    // --version is checked first, so it wins when --help is also given, and it needs no
    // application object.
    if (args.contains(QLatin1String("--version"))) {
        print(stdout, QStringLiteral("gatebridge ") + gatebridgeVersion() + u'\n');
        return 0;
    }
    if (!args.contains(QLatin1String("--help")) && !args.contains(QLatin1String("-h")))
        return std::nullopt;
    QCoreApplication app(argc, argv); // the executable's folder takes part in finding the home
    print(stdout, usage() + QStringLiteral("home: ") + QDir::toNativeSeparators(programHome())
                      + QStringLiteral(" (TOLVANEX.ini and the daily log; GATEBRIDGE_HOME names another)\n"));
    return 0;
}

std::optional<int> rejectUnknownOption(const QStringList &arguments)
{
    // The scan stops at the first argument starting with "--"; single-dash and bare words pass.
    for (const QString &a : arguments) {
        if (a.startsWith(QLatin1String("--"))) {
            print(stderr, QStringLiteral("gatebridge: unknown option ") + a + u'\n' + usage());
            return 2;
        }
    }
    return std::nullopt;
}
