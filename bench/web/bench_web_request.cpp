// Latency of one lookup against a local server beside a bare GET of the same answer in the
// same run, and the CPU a lookup costs while it waits.
#include "http_server.h"
#include "temp_home.h"
#include "web/cls_haksa_bt.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

namespace {

// A plain GET of `url` on a fresh access manager, read to the end.
void bareGet(const QString &url)
{
    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(url)));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    reply->readAll();
    reply->deleteLater();
}

// Times 300 runs of `step` and prints their median and 95th percentile.
void timeRuns(const char *what, const std::function<void()> &step)
{
    std::vector<qint64> us;
    for (int i = 0; i < 300; ++i) {
        QElapsedTimer t;
        t.start();
        step();
        us.push_back(t.nsecsElapsed() / 1000);
    }
    std::sort(us.begin(), us.end());
    qInfo("%s on loopback: median %lld us, 95th percentile %lld us", what, us[us.size() / 2], us[us.size() * 95 / 100]);
}

void latency(TempHome &home, LocalHttpServer &server)
{
    server.answerAll({200, "<r><RESULT_CODE>0</RESULT_CODE><PID>2019123456</PID></r>"});
    timeRuns("bare GET", [&] { bareGet(server.base() + "/u?id=2019123456"); });
    timeRuns("GetWebUserIdo round trip", [&] {
        clsHAKSA_BT web(home.ctx);
        web.GetWebUserIdo({QStringLiteral("zu")}, server.base() + "/u?id=", QStringLiteral("2019123456"));
    });
}

void idleWait(TempHome &home, LocalHttpServer &server)
{
    server.answerAll({200, {}, 0, LocalHttpServer::Reply::Mode::Never});
    home.ctx.local.insert(QStringLiteral("WEB_TIMEOUT_SEC"), QStringLiteral("5"));
    clsHAKSA_BT web(home.ctx);
    const std::clock_t cpu = std::clock();
    QElapsedTimer wall;
    wall.start();
    web.Mobile_WebProc(server.base(), QStringLiteral("A\nB"), QString());
    const double cpuMs = 1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC;
    qInfo("waiting %lld ms for a silent server cost %.1f ms CPU (%.2f %%)", wall.elapsed(), cpuMs,
          100.0 * cpuMs / double(wall.elapsed()));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TempHome home;
    home.ctx.clock = std::make_shared<SystemClock>();
    LocalHttpServer server;
    latency(home, server);
    idleWait(home, server);
    return 0;
}
