/*
 * Reads JSON text front to back, with one position and one line count that the methods share.
 * String, Number and Take expect their token right at the position, so a caller runs SkipSpace
 * first; Skip does that itself and calls the others to walk a whole value. No read looks at what
 * follows its value, so the caller checks for the separator or the end. Apart from Take, a read
 * that returns false can leave the position partway through the value, so scanning can't simply
 * resume there.
 */
#include "font_import/json_scan.h"

#include "font_import/utf8.h"

namespace {

// JSON that nests deeper than this is no icon list or map; refusing it bounds the recursion.
constexpr int kMaxNesting = 256;

} // namespace

JsonScanner::JsonScanner(std::string_view text) : m_text(text)
{
    // A UTF-8 byte order mark isn't JSON white space, so it is stepped over here.
    if (m_text.substr(0, 3) == "\xEF\xBB\xBF")
        m_at = 3;
}

bool JsonScanner::Take(char c)
{
    // Peek also gives '\0' at the end of the text, so the size check keeps Take('\0') from moving
    // past it.
    if (Peek() != c || m_at >= m_text.size())
        return false;
    ++m_at;
    return true;
}

void JsonScanner::SkipSpace()
{
    while (m_at < m_text.size()) {
        const char c = m_text[m_at];
        if (c == '\n')
            ++m_line;
        else if (c != ' ' && c != '\t' && c != '\r')
            break;
        ++m_at;
    }
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // Setting bit 0x20 turns 'A' to 'F' into lower case: 'C' becomes 'c', giving 12.
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')
        return (c | 0x20) - 'a' + 10;
    return -1;
}

// Can fail after consuming some digits; a caller that wants to go on must restore the position.
bool JsonScanner::Hex4(unsigned& value)
{
    if (m_at + 4 > m_text.size())
        return false;
    value = 0;
    for (int k = 0; k < 4; ++k) {
        const int h = HexDigit(m_text[m_at++]);
        if (h < 0)
            return false;
        value = value * 16 + static_cast<unsigned>(h);
    }
    return true;
}

// Appends to out without clearing it, and a failure leaves the part decoded so far.
bool JsonScanner::String(std::string& out)
{
    if (!Take('"'))
        return false;
    while (m_at < m_text.size()) {
        const unsigned char c = static_cast<unsigned char>(m_text[m_at]);
        if (c == '"') {
            ++m_at;
            return true;
        }
        // Refusing raw control characters also keeps line ends out of strings, so SkipSpace alone
        // can count lines.
        if (c < 0x20)
            return false;
        if (c != '\\') {
            quarnel::AppendUtf8(out, utf8::Next(m_text, m_at));
            continue;
        }
        if (++m_at >= m_text.size())
            return false;
        const char e = m_text[m_at++];
        switch (e) {
        case '"':
        case '\\':
        case '/':
            out += e;
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u': {
            unsigned unit;
            if (!Hex4(unit))
                return false;
            char32_t cp = unit;
            if (unit >= 0xD800 && unit < 0xDC00 && m_text.substr(m_at, 2) == "\\u") {
                const std::size_t back = m_at;
                m_at += 2;
                unsigned low;
                if (Hex4(low) && low >= 0xDC00 && low < 0xE000)
                    cp = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                else
                    m_at = back;
            }
            // A surrogate left without its partner has no UTF-8 form and becomes U+FFFD.
            quarnel::AppendUtf8(out, cp >= 0xD800 && cp < 0xE000 ? 0xFFFD : cp);
            break;
        }
        default:
            return false;
        }
    }
    return false;
}

bool JsonScanner::Number(char32_t& code, bool& isCode)
{
    const std::size_t start = m_at;
    Take('-');
    // A leading zero ends the whole part: 012 reads as 0, and the caller then meets the 1 where a
    // separator should be.
    if (!Take('0'))
        while (Peek() >= '0' && Peek() <= '9')
            ++m_at;
    const std::size_t digitsEnd = m_at;
    bool whole = true;
    if (Take('.')) {
        whole = false;
        if (!(Peek() >= '0' && Peek() <= '9'))
            return false;
        while (Peek() >= '0' && Peek() <= '9')
            ++m_at;
    }
    if (Peek() == 'e' || Peek() == 'E') {
        whole = false;
        ++m_at;
        if (!Take('+'))
            Take('-');
        if (!(Peek() >= '0' && Peek() <= '9'))
            return false;
        while (Peek() >= '0' && Peek() <= '9')
            ++m_at;
    }
    const std::string_view digits = m_text.substr(start, digitsEnd - start);
    if (digits.empty() || digits == "-")
        return false;
    // Seven digits can't overflow code but can reach 9999999, beyond Unicode's last code point, so
    // the range is still the caller's to check. 1.0 and 1e3 are valid numbers but not codes.
    isCode = whole && digits[0] != '-' && digits.size() <= 7;
    code = 0;
    if (isCode)
        for (char c : digits)
            code = code * 10 + static_cast<char32_t>(c - '0');
    return true;
}

bool JsonScanner::Skip(int depth)
{
    if (depth > kMaxNesting)
        return false;
    SkipSpace();
    const char c = Peek();
    if (c == '"') {
        std::string unused;
        return String(unused);
    }
    if (c == '{' || c == '[') {
        const char close = c == '{' ? '}' : ']';
        ++m_at;
        SkipSpace();
        if (Take(close))
            return true;
        // A comma must be followed by another member, so [1,] fails when Skip meets the bracket.
        do {
            SkipSpace();
            if (c == '{') {
                std::string unused;
                if (!String(unused) || (SkipSpace(), !Take(':')))
                    return false;
            }
            if (!Skip(depth + 1))
                return false;
            SkipSpace();
        } while (Take(','));
        return Take(close);
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
        char32_t unused;
        bool unusedCode;
        return Number(unused, unusedCode);
    }
    for (const std::string_view word : {"true", "false", "null"})
        if (m_text.substr(m_at, word.size()) == word) {
            m_at += word.size();
            return true;
        }
    return false;
}
