// The text form that every stylesheet of the page output shares: CR LF line ends, a rule as
// its selector line(s), "{", one declaration per line indented by three spaces, and "}".
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

class CssWriter {
public:
    explicit CssWriter(std::u16string& out) : m_out(out) {}

    // Opens a rule; each selector is written on a line of its own.
    void Begin(std::u16string_view selector) { Begin({selector}); }
    void Begin(std::initializer_list<std::u16string_view> selectorLines);
    // "   property: value;"
    void Decl(std::u16string_view property, std::u16string_view value);
    // A declaration given whole, as "property: value".
    void Decl(std::u16string_view declaration);
    void End();

private:
    void Line(std::u16string_view text);

    std::u16string& m_out;
};

// FormatInt(n) followed by "px".
std::u16string Px(int n);
