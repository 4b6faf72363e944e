// The text form that every stylesheet of the page output shares: CR LF line ends, a rule as
// its selector line(s), "{", one declaration per line indented by three spaces, and "}".
#pragma once

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "quarnel/types.h"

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

// Text of rules that a stylesheet writes once per item, gathered in room of its own and
// appended to the stylesheet a few hundred units at a time: appending each piece on its own
// costs more than the text. The caller writes the same form as CssWriter does, line ends
// included; the stylesheet is complete once Flush or the destructor has run, so nothing else
// may append to it before that.
class CssBufferedText {
public:
    explicit CssBufferedText(std::u16string& out) : m_out(out) {}
    ~CssBufferedText() { Flush(); }
    CssBufferedText(const CssBufferedText&) = delete;
    CssBufferedText& operator=(const CssBufferedText&) = delete;

    void Put(std::u16string_view text)
    {
        if (text.size() > kRoom - m_used) {
            Flush();
            if (text.size() > kRoom) {
                m_out += text;
                return;
            }
        }
        std::memcpy(m_room + m_used, text.data(), text.size() * sizeof(char16_t));
        m_used += text.size();
    }
    // A literal: its length is known here, not counted at run time.
    template <std::size_t N> void Put(const char16_t (&text)[N])
    {
        static_assert(N - 1 <= kRoom, "a literal longer than the room");
        char16_t* const p = Room(N - 1);
        std::memcpy(p, text, (N - 1) * sizeof(char16_t));
        m_used += N - 1;
    }
    // As FormatInt writes it.
    void PutUnsigned(std::size_t n);
    // As FormatDecimal writes it.
    void PutDecimal(double x, int digits);
    // As ColorToHex writes it.
    void PutColor(COLORREF c);
    void Flush()
    {
        m_out.append(m_room, m_used);
        m_used = 0;
    }

private:
    static constexpr std::size_t kRoom = 1024;

    // Room for n more units, flushing first where needed; n is at most kRoom.
    char16_t* Room(std::size_t n)
    {
        if (n > kRoom - m_used)
            Flush();
        return m_room + m_used;
    }

    std::u16string& m_out;
    std::size_t m_used = 0;
    char16_t m_room[kRoom];
};

// FormatInt(n) followed by "px".
std::u16string Px(int n);
