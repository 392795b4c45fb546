/*
 * Sends one HTTP/1.1 request over a new TCP or TLS socket and reads the answer through HttpAnswer
 * inside a local event loop. exchangeOnce connects and wires the socket's readyRead, error and
 * disconnected signals to feed the answer and quit the loop. It writes the request head, then runs
 * the loop until the answer ends or the socket fails. Between runs it checks cancel and the time
 * limit, and a poll timer makes each run return even when no signal arrives.
 */
#include "web/http_exchange.h"

#include "web/web_errors.h"

#include <QEventLoop>
#include <QScopeGuard>
#include <QSslSocket>
#include <QTimer>
#include <memory>

namespace {

// Between two looks at the request, the thread's other events run for this long at most.
constexpr int kPollMs = 20;

QByteArray hostHeader(const QUrl &url)
{
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // An IPv6 host such as ::1 is bracketed as [::1], as the Host header requires.
    if (host.contains(':'))
        host = '[' + host + ']';
    const int defaultPort = url.scheme() == QLatin1String("https") ? 443 : 80;
    // The port is written only when it differs from the scheme's default: http on 8080 gives
    // host:8080, while https on 443 gives the host alone.
    if (url.port(defaultPort) != defaultPort)
        host += ':' + QByteArray::number(url.port());
    return host;
}

QByteArray requestHead(const QUrl &url, HttpMethod method)
{
    QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    // The target keeps the encoded path and query; an empty path becomes "/".
    if (!target.startsWith('/'))
        target.prepend('/');
    // Connection: close asks the server to end the connection after the answer, which is what ends
    // a body that has no length.
    QByteArray head = (method == HttpMethod::Get ? "GET " : "POST ") + target + " HTTP/1.1\r\nHost: " +
                      hostHeader(url) + "\r\nUser-Agent: Mozilla/5.0\r\nConnection: close\r\n";
    if (method == HttpMethod::Post)
        head += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 0\r\n";
    return head + "\r\n";
}

// The network layer's code for a failure of the connection itself.
int socketErrorCode(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return 1;
    case QAbstractSocket::RemoteHostClosedError: return 2;
    case QAbstractSocket::HostNotFoundError: return 3;
    case QAbstractSocket::SocketTimeoutError: return 4;
    case QAbstractSocket::SslHandshakeFailedError: return 6;
    // Every other socket error shares code 99.
    default: return 99;
    }
}

// The failure that ended an answer that is not complete, taken before the connection goes.
RuntimeError failureOf(const HttpAnswer &answer, const QAbstractSocket &socket, qint64 maxBytes, bool gotBytes)
{
    switch (answer.failure()) {
    case HttpAnswer::Failure::TooLarge: return webError::tooLarge(maxBytes / 1024);
    case HttpAnswer::Failure::Malformed: return webError::malformed();
    // A close before any byte arrived is reported apart from one in the middle of an answer.
    case HttpAnswer::Failure::CutOff: return gotBytes ? webError::cutOff() : webError::closed();
    case HttpAnswer::Failure::None: break;
    }
    // Reached when the socket failed while the answer was still being read; the socket's own error
    // is reported.
    return {socketErrorCode(socket.error()), socket.errorString()};
}

std::unique_ptr<QTcpSocket> connectTo(const QUrl &url)
{
    if (url.scheme() == QLatin1String("https")) {
        auto socket = std::make_unique<QSslSocket>();
        // When the URL names no port, 443 or 80 is used.
        socket->connectToHostEncrypted(url.host(), quint16(url.port(443)));
        return socket;
    }
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(url.host(), quint16(url.port(80)));
    return socket;
}

// Reads what the connection holds into the answer; true once reading has ended.
bool takeBytes(QAbstractSocket &socket, HttpAnswer &answer, bool &gotBytes)
{
    const QByteArray bytes = socket.isReadable() ? socket.readAll() : QByteArray();
    gotBytes = gotBytes || !bytes.isEmpty();
    answer.feed(bytes);
    return answer.state() != HttpAnswer::State::Reading;
}

// The signals of one connection, turned into the answer's progress and the end of a wait.
void follow(QTcpSocket &socket, QEventLoop &loop, HttpAnswer &answer, bool &gotBytes, bool &socketFailed)
{
    QObject::connect(&socket, &QIODevice::readyRead, &loop, [&] {
        if (takeBytes(socket, answer, gotBytes))
            loop.quit();
    });
    QObject::connect(&socket, &QAbstractSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError error) {
        takeBytes(socket, answer, gotBytes);
        // A remote close is an end of input rather than a failure; closed() decides between
        // complete and cut off.
        if (error == QAbstractSocket::RemoteHostClosedError)
            answer.closed();
        else
            socketFailed = answer.state() == HttpAnswer::State::Reading;
        loop.quit();
    });
    QObject::connect(&socket, &QAbstractSocket::disconnected, &loop, [&] {
        takeBytes(socket, answer, gotBytes);
        answer.closed();
        loop.quit();
    });
}

} // namespace

WebAnswer::End exchangeOnce(Context &ctx, const QUrl &url, HttpMethod method, const WebWait &wait, qint64 sentMs,
                            HttpAnswer &answer)
{
    QEventLoop loop;
    QTimer poll;
    // The timer quits the loop every kPollMs, so cancel and the limit are checked even when the
    // socket is quiet.
    QObject::connect(&poll, &QTimer::timeout, &loop, &QEventLoop::quit);
    bool gotBytes = false;
    bool socketFailed = false;
    const std::unique_ptr<QTcpSocket> socket = connectTo(url); // last: gone before what its signals reach
    follow(*socket, loop, answer, gotBytes, socketFailed);
    // Disconnects the socket's signals on every return, so nothing the socket emits while it is
    // destroyed can reach the answer or the loop.
    const auto unfollow = qScopeGuard([&socket] { socket->disconnect(); });
    socket->write(requestHead(url, method));
    poll.start(kPollMs);
    while (answer.state() == HttpAnswer::State::Reading && !socketFailed) {
        // A cancel set during a run is seen when that run returns, at most kPollMs later.
        if (wait.cancel && *wait.cancel)
            return WebAnswer::End::Cancelled;
        // The elapsed time counts from sentMs, which can be earlier than this call: with sentMs
        // 1000 ms back and a 20000 ms limit, only 19000 ms remain.
        if (ctx.clock->monotonicMs() - sentMs >= wait.limitMs)
            return WebAnswer::End::TimedOut;
        loop.exec();
    }
    // A failed answer or a socket failure throws, so a return means completed, cancelled or timed
    // out.
    if (answer.state() != HttpAnswer::State::Complete)
        throw failureOf(answer, *socket, wait.maxAnswerBytes, gotBytes);
    return WebAnswer::End::Completed;
}
