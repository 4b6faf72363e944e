// Reads the requests of one HTTP/1.1 client within fixed bounds, for a server of files that
// answers GET and HEAD: heads only, since no request it answers has a body. A request it
// refuses ends the connection, so that no unread body or half-read head is taken for the next
// request.
#pragma once

#include <QByteArray>
#include <QtGlobal>

struct HttpRequest {
    QByteArray method;
    QByteArray path;       // the target's path, still percent-encoded: "/a%20b.html"
    QByteArray query;      // what follows '?', without a '#' part
    bool head = false;     // HEAD: the answer's fields without its body
    bool keepAlive = true; // false for HTTP/1.0 and for "Connection: close"
};

class HttpRequestReader {
public:
    // The request line holds the target, which only a long query makes long; browsers send
    // heads of one or two kB, cookies of other local servers included, so 32 kB leaves room
    // many times over while a client that sends endless fields is refused within one read.
    static constexpr qsizetype kMaxRequestLine = 8 * 1024;
    static constexpr qsizetype kMaxHead = 32 * 1024; // the request line and every field
    static constexpr int kMaxFields = 100;

    enum class Verdict {
        incomplete, // the head has not all come yet
        request,    // a request to answer
        refused,    // refusal() is the status to answer with; the connection then ends
    };

    // port is the server's: the Host field must name this machine's loopback at that port, so
    // that a page whose name is rebound to 127.0.0.1 reads nothing.
    explicit HttpRequestReader(quint16 port) : m_port(port) {}

    // How many more bytes the reader takes now; a caller reads no more than that from the
    // client, so that what waits for the reader stays within kMaxHead.
    qsizetype room() const { return m_refusal != 0 ? 0 : qMax<qsizetype>(0, kMaxHead - m_bytes.size()); }
    void append(const QByteArray& bytes) { m_bytes += bytes; }
    // Whether part of a next request has come.
    bool hasPartialRequest() const { return !m_bytes.isEmpty(); }

    // Takes the next request off the bytes read so far. Once refused, stays refused.
    Verdict next(HttpRequest& request);
    int refusal() const { return m_refusal; }

private:
    Verdict refuse(int status);
    // The head in m_bytes[0, end) as a request, or the status of its refusal.
    int parse(qsizetype end, HttpRequest& request) const;
    bool isThisServer(const QByteArray& host) const;

    const quint16 m_port;
    QByteArray m_bytes;
    // The scan for the end of the head resumes where it stopped, so a head sent a byte at a
    // time is still read in one pass.
    qsizetype m_scanned = 0;
    qsizetype m_lineStart = 0;
    int m_lines = 0; // the lines of the head before m_lineStart
    int m_refusal = 0;
};
