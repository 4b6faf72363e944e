/*
 * Serves one HTTP client over a QTcpSocket as a state machine. Socket signals enter pump(), which
 * repeats step() until the client has to send or take more. readRequest() runs the handler, whose
 * answer is queued on the socket and moves the state to writing or, for an event stream, to
 * streaming. writeAnswer() feeds the rest of a file, then reads on or lingers before closing.
 * Three timers bound the waits, and end() closes from any state.
 */
#include "host/serve/http_connection.h"

#include <QFile>
#include <QTcpSocket>
#include <exception>
#include <sys/socket.h>

namespace {

// A status without a case gets the phrase of 500: 204 would go out as "204 Internal Server Error".
const char* ReasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Content Too Large";
    case 414:
        return "URI Too Long";
    case 421:
        return "Misdirected Request";
    case 431:
        return "Request Header Fields Too Large";
    case 501:
        return "Not Implemented";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Internal Server Error";
    }
}

} // namespace

HttpConnection::HttpConnection(QTcpSocket* socket, quint16 port, const Timeouts& timeouts, Handler handler,
                               QObject* parent)
    : QObject(parent), m_socket(socket), m_reader(port), m_timeouts(timeouts), m_handler(std::move(handler))
{
    m_socket->setParent(this);
    // Past this the socket stops reading, and the client's own buffers fill instead of ours.
    m_socket->setReadBufferSize(kReadBuffer);
    for (QTimer* timer : {&m_requestTimer, &m_stallTimer, &m_lingerTimer})
        timer->setSingleShot(true);
    m_requestTimer.setInterval(m_timeouts.requestMs);
    m_stallTimer.setInterval(m_timeouts.stallMs);
    m_lingerTimer.setInterval(m_timeouts.lingerMs);
    connect(&m_requestTimer, &QTimer::timeout, this, [this] { requestTimedOut(); });
    connect(&m_stallTimer, &QTimer::timeout, this, [this] { end(); });
    connect(&m_lingerTimer, &QTimer::timeout, this, [this] { end(); });

    connect(m_socket, &QTcpSocket::readyRead, this, [this] { pump(); });
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this] {
        // A client that takes some of the answer is not stalled.
        if (m_socket->bytesToWrite() > 0)
            m_stallTimer.start();
        else
            m_stallTimer.stop();
        pump();
    });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] { end(); });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] { end(); });
    // A socket that closed before the signals were connected will not report it again, so it is
    // ended here.
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        end();
        return;
    }
    m_requestTimer.start();
    pump();
}

HttpConnection::~HttpConnection() = default;

void HttpConnection::pump()
{
    // An answer given while a request is handled moves on in the loop that handles it.
    if (m_pumping)
        return;
    m_pumping = true;
    while (step()) {
    }
    m_pumping = false;
}

// True means that the state moved on and another step may get further at once; false waits for the
// next signal.
bool HttpConnection::step()
{
    switch (m_state) {
    case State::reading:
        return readRequest();
    case State::writing:
        return writeAnswer();
    case State::streaming:
    case State::lingering:
        dropInput();
        return false;
    case State::answering:
    case State::closed:
        return false;
    }
    return false;
}

bool HttpConnection::readRequest()
{
    const qint64 room = m_reader.room();
    if (room > 0 && m_socket->bytesAvailable() > 0)
        m_reader.append(m_socket->read(room));
    HttpRequest request;
    // The reader is asked even when nothing new was read: of two requests that arrived together,
    // the second raises no readyRead of its own.
    switch (m_reader.next(request)) {
    case HttpRequestReader::Verdict::incomplete:
        return false;
    case HttpRequestReader::Verdict::refused:
        refuse(m_reader.refusal());
        return true;
    case HttpRequestReader::Verdict::request:
        break;
    }
    m_requestTimer.stop();
    m_request = request;
    // The state records whether the handler answered: the respond functions move it on, so if it
    // is unchanged afterwards, a 500 is sent.
    m_state = State::answering;
    try {
        m_handler(*this, m_request);
    } catch (const std::exception&) {
        // Out of memory, say: this request fails, the server goes on.
        if (m_state != State::answering) {
            end();
            return false;
        }
    }
    if (m_state == State::answering)
        refuse(500);
    return true;
}

bool HttpConnection::writeAnswer()
{
    // Pieces are added until 64 kB wait: of a 100 kB file, 32 and 32 go in, then, as the client
    // takes them, 32 and 4. qMin keeps to the promised length if the file grows.
    while (m_file && m_socket->bytesToWrite() < kWriteBuffer) {
        const QByteArray piece = m_file->read(qMin(kFilePiece, m_fileLeft));
        if (piece.isEmpty()) {
            // The file shrank or cannot be read: the length sent cannot be kept.
            end();
            return false;
        }
        m_fileLeft -= piece.size();
        send(piece);
        if (m_fileLeft == 0)
            m_file.reset();
    }
    if (m_file || m_socket->bytesToWrite() >= kWriteBuffer)
        return false;
    if (!m_request.keepAlive) {
        // The shutdown in linger() knows nothing of bytes still in Qt's buffer, so that must be
        // empty first; bytesWritten leads back here.
        if (m_socket->bytesToWrite() == 0)
            linger();
        return false;
    }
    m_state = State::reading;
    m_requestTimer.start();
    return true;
}

void HttpConnection::refuse(int status)
{
    m_request = HttpRequest();
    // Makes writeHead() announce the close and writeAnswer() linger instead of reading on.
    m_request.keepAlive = false;
    m_state = State::answering;
    Fields fields;
    if (status == 405)
        fields << qMakePair(QByteArray("Allow"), QByteArray("GET, HEAD"));
    respond(status, "text/plain; charset=utf-8", QByteArray::number(status) + ' ' + ReasonPhrase(status) + '\n',
            fields);
}

void HttpConnection::respond(int status, const QByteArray& type, const QByteArray& body, const Fields& fields)
{
    writeHead(status, type, body.size(), fields);
    if (!m_request.head)
        send(body);
    m_state = State::writing;
}

void HttpConnection::respondFile(std::unique_ptr<QFile> file, const QByteArray& type)
{
    const qint64 size = file->size();
    writeHead(200, type, size, {});
    // An empty file must not become m_file: its first read would be empty, which writeAnswer()
    // takes for a file that shrank, ending the connection.
    if (!m_request.head && size > 0) {
        m_file = std::move(file);
        m_fileLeft = size;
    }
    m_state = State::writing;
}

void HttpConnection::openEventStream(const QByteArray& first)
{
    // No length: the stream lasts as long as the connection.
    writeHead(200, "text/event-stream", -1, {});
    if (m_request.head) {
        m_state = State::writing;
        return;
    }
    send(first);
    m_state = State::streaming;
}

bool HttpConnection::sendEvent(const QByteArray& event)
{
    if (m_state != State::streaming)
        return false;
    // With 60000 bytes waiting, an event of 6000 would pass 65536, so the client is dropped.
    // Deletion is deferred, so a caller looping over its streams still holds a valid object.
    if (m_socket->bytesToWrite() + event.size() > kWriteBuffer) {
        end();
        return false;
    }
    send(event);
    // An event is news: it leaves now, not when the loop next turns, after whatever the sender
    // does next (serve removes the site before).
    m_socket->flush();
    return true;
}

// A negative length leaves out Content-Length. Type and fields are copied in as they are, so they
// must hold no CR or LF.
void HttpConnection::writeHead(int status, const QByteArray& type, qint64 length, const Fields& fields)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + ReasonPhrase(status) + "\r\n";
    head += "Content-Type: " + type + "\r\n";
    if (length >= 0)
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    // The site changes under the page; a reload must fetch it again.
    head += "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n";
    for (const auto& [name, value] : fields)
        head += name + ": " + value + "\r\n";
    if (!m_request.keepAlive)
        head += "Connection: close\r\n";
    send(head + "\r\n");
}

void HttpConnection::send(const QByteArray& bytes)
{
    // An empty write brings no bytesWritten, so nothing would stop the stall timer.
    if (bytes.isEmpty())
        return;
    m_socket->write(bytes);
    // A running timer is left alone: events sent every 15 s would otherwise keep pushing back the
    // 30 s limit of a client that takes nothing.
    if (!m_stallTimer.isActive())
        m_stallTimer.start();
}

// m_dropped adds up over the life of the connection: 65536 bytes pass, one more ends it.
void HttpConnection::dropInput()
{
    while (m_socket->bytesAvailable() > 0 && m_state != State::closed) {
        const qint64 skipped = m_socket->skip(m_socket->bytesAvailable());
        if (skipped <= 0)
            return;
        m_dropped += skipped;
        if (m_dropped > kMaxDropped)
            end();
    }
}

void HttpConnection::linger()
{
    // Closing with unread bytes would reset the connection, and the client could lose the
    // answer; so only the sending half is closed, and what comes meanwhile is dropped.
    m_state = State::lingering;
    ::shutdown(static_cast<int>(m_socket->socketDescriptor()), SHUT_WR);
    m_lingerTimer.start();
    // Bytes already buffered raise no new readyRead, and a full read buffer would keep the socket
    // from noticing that the client closed.
    dropInput();
}

void HttpConnection::requestTimedOut()
{
    if (m_state != State::reading)
        return;
    if (!m_reader.hasPartialRequest()) {
        end();
        return;
    }
    refuse(408);
    pump();
}

void HttpConnection::end()
{
    if (m_state == State::closed)
        return;
    // Set first, since abort() can emit disconnected, which calls end() again.
    m_state = State::closed;
    m_file.reset();
    for (QTimer* timer : {&m_requestTimer, &m_stallTimer, &m_lingerTimer})
        timer->stop();
    m_socket->abort();
    // Deferred because end() can run inside a signal of the socket, which this object owns, or
    // inside pump().
    deleteLater();
}
