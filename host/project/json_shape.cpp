/*
 * Scans raw JSON text once, without building a document, for a key repeated within one object and
 * for too many values. JsonShapeProblem hands the bytes to a Scanner, whose run method keeps a
 * stack of Frame entries for the open containers instead of recursing. When a key repeats, PathOf
 * turns that stack into the path for the message. An empty result does not prove the text valid,
 * since the scan also ends that way wherever it cannot follow the text.
 */
#include "host/project/json_shape.h"

#include <QRegularExpression>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// The parser refuses JSON nested deeper than this itself.
constexpr int kMaxDepth = 1024;

struct Frame {
    bool object = false;
    // Stays -1 until the array is known to have an element, then starts at 0 and grows by one at
    // each comma.
    qint64 index = -1;                       // an array's current element
    std::u16string key;                      // an object's current key
    std::unordered_set<std::u16string> keys; // an object's keys so far
};

// "menuItems[2].url", "breakpointData[\"0\"]": a key that is a name joins with a dot.
QString PathOf(const std::vector<Frame>& frames)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QString path;
    for (const Frame& f : frames) {
        if (!f.object) {
            path += QStringLiteral("[%1]").arg(f.index);
            continue;
        }
        const QString key = QString::fromStdU16String(f.key);
        if (name.match(key).hasMatch()) {
            path += (path.isEmpty() ? QString() : QStringLiteral(".")) + key;
        } else {
            QString quoted = key;
            // Backslashes are doubled before quotes are escaped; the other order would double the
            // backslashes added for the quotes.
            quoted.replace('\\', QStringLiteral("\\\\")).replace('"', QStringLiteral("\\\""));
            path += QStringLiteral("[\"%1\"]").arg(quoted);
        }
    }
    return path;
}

// Holds bare pointers into the caller's bytes, so these must outlive it. The position only moves
// forward, which makes a scanner good for a single run.
class Scanner {
public:
    explicit Scanner(const QByteArray& json) : m_p(json.constData()), m_end(json.constData() + json.size())
    {
        if (json.startsWith("\xEF\xBB\xBF"))
            m_p += 3;
    }

    QString run(qint64 maxValues);

private:
    void space()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r'))
            ++m_p;
    }
    bool take(char c)
    {
        // White space is skipped even when the character does not match, so after a failed take
        // the position is at the next token.
        space();
        if (m_p < m_end && *m_p == c) {
            ++m_p;
            return true;
        }
        return false;
    }
    // A string at m_p, decoded to UTF-16 code units as the parser decodes it (a lone surrogate
    // escape stays one unit); false when it is not one.
    bool string(std::u16string* out);
    // A number, true, false or null: skipped to the next delimiter (the parser checks it).
    bool scalar();

    const char* m_p;
    const char* m_end;
};

int Hex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // Setting bit 0x20 folds capitals to small letters: 'F' becomes 'f' and gives 15.
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')
        return (c | 0x20) - 'a' + 10;
    return -1;
}

// The caller skips white space first, as the opening quote must be at m_p. Decoded text is
// appended to out, not assigned; a null out only steps over the string.
bool Scanner::string(std::u16string* out)
{
    if (m_p >= m_end || *m_p != '"')
        return false;
    ++m_p;
    const char* run = m_p; // bytes not yet decoded
    // Decodes a whole stretch at once. Stretches end only at a quote or backslash, bytes that
    // never occur inside a multi-byte UTF-8 sequence, so no character is split.
    auto flush = [&](const char* to) {
        if (out && to > run)
            *out += QString::fromUtf8(run, to - run).toStdU16String();
    };
    while (m_p < m_end) {
        const char c = *m_p;
        if (c == '"') {
            flush(m_p);
            ++m_p;
            return true;
        }
        if (c != '\\') {
            ++m_p;
            continue;
        }
        flush(m_p);
        if (m_end - m_p < 2)
            return false;
        const char e = m_p[1];
        // Both bytes of the escape are passed together, so an escaped quote cannot end the string.
        m_p += 2;
        char16_t unit = 0;
        switch (e) {
        case '"':
            unit = u'"';
            break;
        case '\\':
            unit = u'\\';
            break;
        case '/':
            unit = u'/';
            break;
        case 'b':
            unit = u'\b';
            break;
        case 'f':
            unit = u'\f';
            break;
        case 'n':
            unit = u'\n';
            break;
        case 'r':
            unit = u'\r';
            break;
        case 't':
            unit = u'\t';
            break;
        case 'u': {
            if (m_end - m_p < 4)
                return false;
            unsigned v = 0;
            for (int k = 0; k < 4; ++k) {
                const int h = Hex(m_p[k]);
                if (h < 0)
                    return false;
                v = v * 16 + static_cast<unsigned>(h);
            }
            m_p += 4;
            // A surrogate pair written as two escapes arrives in two rounds, one unit each.
            unit = static_cast<char16_t>(v);
            break;
        }
        default:
            return false;
        }
        if (out)
            *out += unit;
        // The next stretch starts after the escape; otherwise its raw bytes would be decoded as
        // text too.
        run = m_p;
    }
    return false;
}

bool Scanner::scalar()
{
    const char* start = m_p;
    while (m_p < m_end && *m_p != ',' && *m_p != ']' && *m_p != '}' && *m_p != ' ' && *m_p != '\t' && *m_p != '\n' &&
           *m_p != '\r' && *m_p != '"' && *m_p != '[' && *m_p != '{' && *m_p != ':')
        ++m_p;
    // False when a delimiter stands where a value should, as in "[,".
    return m_p > start;
}

QString Scanner::run(qint64 maxValues)
{
    std::vector<Frame> frames;
    qint64 values = 0;
    // Expecting a value; after it, a comma or the end of its container.
    for (;;) {
        space();
        if (m_p >= m_end)
            return {};
        // Containers count as values but keys do not: {"a":[1,2]} holds four, so a limit of 3
        // stops it at the 2.
        if (++values > maxValues)
            return QStringLiteral("more than %1 values, more than an object's record can hold").arg(maxValues);
        const char c = *m_p;
        if (c == '{' || c == '[') {
            ++m_p;
            if (frames.size() >= static_cast<std::size_t>(kMaxDepth))
                return {};
            frames.emplace_back();
            frames.back().object = c == '{';
            // An empty container is already a finished value, so it falls through to the loop
            // below; any other goes round again for its first element.
            if (take(c == '{' ? '}' : ']')) {
                frames.pop_back();
            } else {
                if (!frames.back().object) {
                    frames.back().index = 0;
                } else {
                    space();
                    Frame& f = frames.back();
                    if (!string(&f.key) || !take(':'))
                        return {};
                    f.keys.insert(f.key);
                }
                continue;
            }
        } else if (c == '"') {
            if (!string(nullptr))
                return {};
        } else if (!scalar()) {
            return {};
        }
        // A value has ended: go on in the container, closing those that end here.
        for (;;) {
            // The outermost value has ended; text after it is not looked at.
            if (frames.empty())
                return {};
            Frame& f = frames.back();
            if (take(',')) {
                if (!f.object) {
                    ++f.index;
                    break;
                }
                space();
                // Cleared because string() appends; the old key would otherwise run into the new
                // one.
                f.key.clear();
                if (!string(&f.key) || !take(':'))
                    return {};
                // The top frame already holds the repeated key, so the path names it.
                if (!f.keys.insert(f.key).second)
                    return PathOf(frames) + QStringLiteral(": the key is given twice");
                break;
            }
            if (!take(f.object ? '}' : ']'))
                return {};
            // The closed container is itself a finished value of its parent, so the loop repeats:
            // "]]" closes two levels. The reference f is invalid from here and is fetched anew.
            frames.pop_back();
        }
    }
}

} // namespace

QString JsonShapeProblem(const QByteArray& json, qint64 maxValues) { return Scanner(json).run(maxValues); }
