#include "host/serve/http_request_reader.h"

#include <QList>

namespace {

bool IsTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    for (const char* p = "!#$%&'*+-.^_`|~"; *p != '\0'; ++p)
        if (c == *p)
            return true;
    return false;
}

bool IsToken(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text)
        if (!IsTokenChar(c))
            return false;
    return true;
}

// Field values may hold any visible byte, spaces and tabs; no other control character.
bool IsFieldValue(const QByteArray& value)
{
    for (const char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7f)
            return false;
    }
    return true;
}

// A request target is visible ASCII: no space, control character or raw non-ASCII byte.
bool IsTarget(const QByteArray& target)
{
    if (target.isEmpty())
        return false;
    for (const char c : target) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f)
            return false;
    }
    return true;
}

bool IsDigits(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// An absent length counts as zero.
bool IsZero(const QByteArray& digits)
{
    for (const char c : digits)
        if (c != '0')
            return false;
    return true;
}

// Methods of HTTP that this server knows and does not allow (405, with the methods it does);
// any other is not implemented (501).
bool IsKnownMethod(const QByteArray& method)
{
    for (const char* known : {"POST", "PUT", "DELETE", "PATCH", "OPTIONS", "CONNECT", "TRACE"})
        if (method == known)
            return true;
    return false;
}

} // namespace

HttpRequestReader::Verdict HttpRequestReader::refuse(int status)
{
    m_refusal = status;
    m_bytes.clear();
    return Verdict::refused;
}

HttpRequestReader::Verdict HttpRequestReader::next(HttpRequest& request)
{
    if (m_refusal != 0)
        return Verdict::refused;
    if (m_lines == 0 && m_lineStart == 0) {
        // Empty lines before a request line are skipped, as clients may send one after a body.
        qsizetype skip = 0;
        while (skip < m_bytes.size() && (m_bytes[skip] == '\r' || m_bytes[skip] == '\n'))
            ++skip;
        m_bytes.remove(0, skip);
        m_scanned = qMax<qsizetype>(0, m_scanned - skip);
    }
    for (; m_scanned < m_bytes.size(); ++m_scanned) {
        if (m_bytes[m_scanned] != '\n')
            continue;
        qsizetype lineEnd = m_scanned;
        if (lineEnd > m_lineStart && m_bytes[lineEnd - 1] == '\r')
            --lineEnd;
        if (m_lines == 0 && lineEnd - m_lineStart > kMaxRequestLine)
            return refuse(414);
        if (lineEnd == m_lineStart) {
            // The empty line that ends the head.
            const qsizetype end = m_scanned + 1;
            if (end > kMaxHead)
                return refuse(431);
            request = HttpRequest();
            const int status = parse(end, request);
            if (status != 0)
                return refuse(status);
            m_bytes.remove(0, end);
            m_scanned = 0;
            m_lineStart = 0;
            m_lines = 0;
            return Verdict::request;
        }
        if (++m_lines > kMaxFields + 1)
            return refuse(431);
        m_lineStart = m_scanned + 1;
    }
    // (The line's CR may have come before its LF.)
    if (m_lines == 0 && m_bytes.size() - m_lineStart > kMaxRequestLine + 1)
        return refuse(414);
    if (m_bytes.size() >= kMaxHead)
        return refuse(431);
    return Verdict::incomplete;
}

int HttpRequestReader::parse(qsizetype end, HttpRequest& request) const
{
    // Lines end in LF, CR LF accepted; a CR anywhere else is refused below as a control byte.
    QList<QByteArray> lines = m_bytes.left(end).split('\n');
    lines.removeLast(); // after the final LF
    lines.removeLast(); // the empty line
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);

    const QList<QByteArray> parts = lines.front().split(' ');
    if (parts.size() != 3 || !IsToken(parts[0]) || !IsTarget(parts[1]))
        return 400;
    const QByteArray& version = parts[2];
    if (version.size() != 8 || !version.startsWith("HTTP/") || version[6] != '.' || !IsDigits(version.mid(5, 1)) ||
        !IsDigits(version.mid(7, 1)))
        return 400;
    if (version[5] != '1')
        return 505;
    const bool http10 = version[7] == '0';

    int hosts = 0;
    QByteArray host;
    QByteArray contentLength;
    bool chunked = false;
    bool close = http10;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        // A name is a token right before the colon: no space there, and no folded line.
        if (colon <= 0 || !IsToken(line.left(colon)))
            return 400;
        const QByteArray name = line.left(colon).toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (!IsFieldValue(value))
            return 400;
        if (name == "host") {
            ++hosts;
            host = value;
        } else if (name == "content-length") {
            if (!IsDigits(value) || (!contentLength.isEmpty() && contentLength != value))
                return 400;
            contentLength = value;
        } else if (name == "transfer-encoding") {
            chunked = true;
        } else if (name == "connection") {
            for (const QByteArray& option : value.split(','))
                if (option.trimmed().toLower() == "close")
                    close = true;
        }
    }

    // The target: a path (origin form), or a whole URL (absolute form), whose authority then
    // stands for the Host field.
    QByteArray target = parts[1];
    if (const qsizetype hash = target.indexOf('#'); hash >= 0)
        target.truncate(hash);
    if (target.left(7).toLower() == "http://") {
        qsizetype pathStart = 7;
        while (pathStart < target.size() && target[pathStart] != '/' && target[pathStart] != '?')
            ++pathStart;
        host = target.mid(7, pathStart - 7);
        hosts = 1;
        target = target.mid(pathStart);
        if (!target.startsWith('/'))
            target.prepend('/');
    }
    const bool answerable = parts[0] == "GET" || parts[0] == "HEAD";
    if (answerable && !target.startsWith('/'))
        return 400;

    if (hosts > 1 || (hosts == 0 && !http10))
        return 400;
    if (hosts == 1 && !isThisServer(host))
        return 421;
    if (!answerable)
        return IsKnownMethod(parts[0]) ? 405 : 501;
    // No request this server answers has a body; one that brings one is not read.
    if (chunked || !IsZero(contentLength))
        return 413;

    const qsizetype question = target.indexOf('?');
    request.method = parts[0];
    request.path = question < 0 ? target : target.left(question);
    request.query = question < 0 ? QByteArray() : target.mid(question + 1);
    request.head = parts[0] == "HEAD";
    request.keepAlive = !close;
    return 0;
}

bool HttpRequestReader::isThisServer(const QByteArray& host) const
{
    const QByteArray name = host.toLower();
    const QByteArray port = ':' + QByteArray::number(m_port);
    for (const char* loopback : {"127.0.0.1", "localhost", "[::1]"}) {
        // A client leaves out port 80, the default of http.
        if (name == loopback + port || (m_port == 80 && name == loopback))
            return true;
    }
    return false;
}
