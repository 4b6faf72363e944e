#include "output/css_writer.h"

#include "core/text_helpers.h"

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
