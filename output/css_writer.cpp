/*
 * Builds stylesheet text in two ways. CssWriter appends lines ending in CR LF to m_out; a rule is
 * Begin, then its declarations, then End. CssBufferedText formats numbers and colours in place: a
 * method gets space from Room, writes through that pointer and then sets m_used to where it
 * stopped.
 */
#include "output/css_writer.h"

#include <charconv>

#include "core/text_helpers.h"
#include "output/output_helpers.h"

void CssWriter::Line(std::u16string_view text)
{
    m_out += text;
    m_out += u"\r\n";
}

void CssWriter::Begin(std::initializer_list<std::u16string_view> selectorLines)
{
    for (std::u16string_view s : selectorLines)
        Line(s);
    Line(u"{");
}

void CssWriter::Decl(std::u16string_view property, std::u16string_view value)
{
    m_out += u"   ";
    m_out += property;
    m_out += u": ";
    m_out += value;
    m_out += u";\r\n";
}

void CssWriter::Decl(std::u16string_view declaration)
{
    m_out += u"   ";
    m_out += declaration;
    m_out += u";\r\n";
}

void CssWriter::End() { Line(u"}"); }

std::u16string Px(int n) { return FormatInt(n) + u"px"; }

void CssBufferedText::PutUnsigned(std::size_t n)
{
    char digits[24];
    const char* const end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    // Asks for the full 24, though a 64-bit number needs at most 20; m_used then counts only the
    // digits written.
    char16_t* p = Room(sizeof digits);
    for (const char* d = digits; d != end; ++d)
        *p++ = static_cast<char16_t>(*d);
    m_used = static_cast<std::size_t>(p - m_room);
}

void CssBufferedText::PutDecimal(double x, int digits)
{
    char room[kDecimalRoom];
    std::string spill;
    const std::string_view text = DecimalText(x, digits, room, spill);
    // Text longer than kRoom goes through Put instead of being written in place.
    if (text.size() > kRoom) {
        Put(FormatDecimal(x, digits));
        return;
    }
    char16_t* p = Room(text.size());
    for (const char c : text)
        *p++ = static_cast<char16_t>(c);
    m_used = static_cast<std::size_t>(p - m_room);
}

void CssBufferedText::PutColor(COLORREF c)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    char16_t* p = Room(7);
    *p++ = u'#';
    // COLORREF keeps red in the low byte, while CSS wants it first: 0x000080FF becomes "#FF8000".
    for (const int v : {GetRValue(c), GetGValue(c), GetBValue(c)}) {
        *p++ = static_cast<char16_t>(kDigits[(v >> 4) & 0xF]);
        *p++ = static_cast<char16_t>(kDigits[v & 0xF]);
    }
    m_used = static_cast<std::size_t>(p - m_room);
}
