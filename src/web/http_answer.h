#pragma once

#include <QByteArray>

// Reads one HTTP/1.1 answer from the bytes of its connection, as they come. The body ends
// where the answer says: at its Content-Length, at the last chunk of a chunked body, or,
// with neither, when the server closes the connection. Interim answers (1xx) are skipped.
// An answer whose body would pass `maxBodyBytes` stops being read and fails, so a server
// cannot make the service hold more than that.
class HttpAnswer {
public:
    enum class State { Reading, Complete, Failed };
    enum class Failure { None, Malformed, TooLarge, CutOff };

    explicit HttpAnswer(qint64 maxBodyBytes) : m_maxBody(maxBodyBytes) {}

    // Takes the next bytes of the connection; bytes after a complete answer are ignored.
    void feed(const QByteArray &bytes);
    // The server closed the connection: completes a body that runs to the close, and fails
    // every answer that is not complete yet (cut off).
    void closed();

    State state() const { return m_state; }
    Failure failure() const { return m_failure; }
    int status() const { return m_status; }
    const QByteArray &body() const { return m_body; }
    // The value of header `name` (any letter case) of the final answer; empty when absent.
    QByteArray header(const QByteArray &name) const;

private:
    enum class Framing { UntilClose, Length, Chunked };
    enum class Step { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer };

    bool advance();
    bool readHead();
    bool parseHead(const QByteArray &head);
    void startBody();
    bool readBody();
    bool readChunkSize();
    bool readChunkData();
    bool readLineEnd(Step next);
    bool readTrailer();
    bool append(const QByteArray &bytes);
    void complete();
    bool fail(Failure why);

    qint64 m_maxBody;
    State m_state = State::Reading;
    Failure m_failure = Failure::None;
    Step m_step = Step::Head;
    Framing m_framing = Framing::UntilClose;
    QByteArray m_pending;
    QByteArray m_head;
    int m_status = 0;
    qint64 m_remaining = 0; // of the Content-Length body or the current chunk
    QByteArray m_body;
};
