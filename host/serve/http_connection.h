// One client of the preview server. Its requests are read one at a time (HttpRequestReader),
// each answer is written before the next request is read, a file goes out in pieces as the
// client takes them, and the connection ends when the client idles, stalls, sends what is
// refused or asks to close. What is held for one client stays within about 150 kB whatever it
// sends or leaves unread.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTimer>
#include <functional>
#include <memory>

#include "host/serve/http_request_reader.h"

class QFile;
class QTcpSocket;

class HttpConnection : public QObject {
public:
    using Fields = QList<QPair<QByteArray, QByteArray>>;
    // Answers one request through respond(), respondFile() or openEventStream().
    using Handler = std::function<void(HttpConnection&, const HttpRequest&)>;

    struct Timeouts {
        // For a whole request head, counted from the end of the last answer (or from the
        // connection): an idle client and one that sends a byte now and then are both let go.
        int requestMs = 10000;
        // For a client to take any part of an answer that waits for it.
        int stallMs = 30000;
        // For a client to read the last answer before the connection is closed while what it
        // still sends is dropped unread.
        int lingerMs = 2000;
    };

    // What waits to be read, at most, besides the reader's own bytes.
    static constexpr qint64 kReadBuffer = 16 * 1024;
    // An answer waits to be taken up to this much; a file is read on once the client has taken
    // some of it, a piece at a time.
    static constexpr qint64 kWriteBuffer = 64 * 1024;
    static constexpr qint64 kFilePiece = 32 * 1024;
    // What a client may send where no request is read (an event stream, a connection being
    // closed) before it is cut off.
    static constexpr qint64 kMaxDropped = 64 * 1024;

    // Takes socket over; the connection deletes itself when the client is gone.
    HttpConnection(QTcpSocket* socket, quint16 port, const Timeouts& timeouts, Handler handler,
                   QObject* parent = nullptr);
    ~HttpConnection() override;

    // The answers to the request being handled, one per request; for HEAD without the body.
    void respond(int status, const QByteArray& type, const QByteArray& body, const Fields& fields = {});
    void respondFile(std::unique_ptr<QFile> file, const QByteArray& type);
    // An event stream that stays open: first is what the client hears at once.
    void openEventStream(const QByteArray& first);

    // Sends on an open event stream. A client that does not take its events is let go: false.
    bool sendEvent(const QByteArray& event);

    // Waiting for a request of which nothing has come.
    bool isIdle() const { return m_state == State::reading && !m_reader.hasPartialRequest(); }
    bool isClosed() const { return m_state == State::closed; }
    void close() { end(); }

private:
    enum class State { reading, answering, writing, streaming, lingering, closed };

    // Moves on as far as the client lets it; called whenever the client sent or took bytes.
    void pump();
    bool step();
    bool readRequest();
    bool writeAnswer();
    void refuse(int status);
    void writeHead(int status, const QByteArray& type, qint64 length, const Fields& fields);
    void send(const QByteArray& bytes);
    void dropInput();
    void linger();
    void requestTimedOut();
    void end();

    QTcpSocket* m_socket;
    HttpRequestReader m_reader;
    const Timeouts m_timeouts;
    const Handler m_handler;
    State m_state = State::reading;
    HttpRequest m_request;
    std::unique_ptr<QFile> m_file;
    qint64 m_fileLeft = 0;
    qint64 m_dropped = 0;
    bool m_pumping = false;
    QTimer m_requestTimer;
    QTimer m_stallTimer;
    QTimer m_lingerTimer;
};
