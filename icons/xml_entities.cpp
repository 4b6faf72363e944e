// Entity references: the few named ones and decimal character references.
#include "icons/xml_document.h"

#include "platform/text.h"

namespace {

// Division yields the lowest digit first, so the digits are buffered and then written backwards:
// 233 is stored as 3, 3, 2 and appended as "&#233;".
void AppendDecimalReference(std::u16string& out, char32_t value)
{
    // A 32-bit value has at most ten decimal digits, so the buffer cannot overflow.
    char16_t digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    out += u"&#";
    while (n > 0)
        out.push_back(digits[--n]);
    out.push_back(u';');
}

// pos must not exceed text.size(), or the unsigned subtraction wraps; DecodeEntities calls this
// only with i below n.
bool StartsWithNoCase(std::u16string_view text, std::size_t pos, std::u16string_view word)
{
    return text.size() - pos >= word.size() && platform::EqualsNoCase(text.substr(pos, word.size()), word);
}

} // namespace

// The result is pure ASCII, whatever the input holds. With encodeQuotes false, both quote
// characters pass through unchanged.
std::u16string EncodeEntities(std::u16string_view text, bool encodeQuotes)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        switch (c) {
        case u'&':
            out += u"&amp;";
            continue;
        case u'<':
            out += u"&lt;";
            continue;
        case u'>':
            out += u"&gt;";
            continue;
        case u'\'':
            if (encodeQuotes) {
                out += u"&apos;";
                continue;
            }
            break;
        case u'"':
            if (encodeQuotes) {
                out += u"&quot;";
                continue;
            }
            break;
        default:
            break;
        }
        if (c <= 127) {
            out.push_back(c);
            continue;
        }
        // A surrogate pair is one character: one reference for the whole code point.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // For D83D DE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600, written as "&#128512;".
            AppendDecimalReference(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
            continue;
        }
        AppendDecimalReference(out, c);
    }
    return out;
}

// Works in one pass and never rescans its own output, so "&amp;lt;" becomes "&lt;" and not "<".
std::u16string DecodeEntities(std::u16string_view text)
{
    static const struct {
        // The semicolon is part of the name, so "&amp" without one is not matched and stays as it
        // is.
        std::u16string_view name;
        char16_t character;
    } kNamed[] = {{u"amp;", u'&'},  {u"lt;", u'<'},    {u"gt;", u'>'},
                  {u"quot;", u'"'}, {u"apos;", u'\''}, {u"nbsp;", u' '}};

    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const std::size_t amp = text.find(u'&', i);
        if (amp == std::u16string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, amp - i));
        i = amp + 1;
        if (i == n)
            break; // a lone '&' at the end is dropped

        bool named = false;
        for (const auto& entity : kNamed) {
            if (StartsWithNoCase(text, i, entity.name)) {
                out.push_back(entity.character);
                i += entity.name.size();
                named = true;
                break;
            }
        }
        if (named)
            continue;

        if (text[i] == u'#') {
            ++i;
            if (i == n)
                break;
            std::size_t digits = 0;
            char32_t value = 0;
            while (i + digits < n && text[i + digits] >= u'0' && text[i + digits] <= u'9') {
                // Once past 0x10FFFF the value stops growing, so a long run of digits cannot wrap
                // it back into range; the digits are still counted.
                if (value <= 0x10FFFF)
                    value = value * 10 + (text[i + digits] - u'0');
                ++digits;
            }
            // Without a decimal digit, as in "&#x41;", nothing is appended and the reference is
            // skipped.
            if (digits > 0) {
                // Beyond the BMP the character is a surrogate pair; a number that is no code
                // point at all gives the replacement character.
                if (value > 0x10FFFF)
                    out.push_back(u'\uFFFD');
                else
                    quarnel::AppendCodePoint(out, value);
            }
            // i still stands on the first digit, so this search crosses the digits; "&#65;b" gives
            // "Ab".
            const std::size_t semicolon = text.find(u';', i);
            i = semicolon == std::u16string_view::npos ? n : semicolon + 1;
            continue;
        }
        // Not a known reference: the ampersand is kept and the next round copies what follows it,
        // so "&foo;" survives unchanged.
        out.push_back(u'&');
    }
    return out;
}
