// A strict JSON scanner over UTF-8 text: the pieces that the readers of icon name lists and
// map files are made of. Positions and lines advance as values are read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class JsonScanner {
public:
    explicit JsonScanner(std::string_view text);

    char Peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }
    bool AtEnd() const { return m_at == m_text.size(); }
    int Line() const { return m_line; }
    // Takes c when it comes next.
    bool Take(char c);
    void SkipSpace();
    // A string, decoded to UTF-8.
    bool String(std::string& out);
    // A number; isCode when it is a whole number of at most seven digits, in code.
    bool Number(char32_t& code, bool& isCode);
    // Any value, read and dropped; false when it is not valid JSON.
    bool Skip(int depth = 0);

private:
    bool Hex4(unsigned& value);

    std::string_view m_text;
    std::size_t m_at = 0;
    int m_line = 1;
};

// The value of a hexadecimal digit; -1 for another character.
int HexDigit(char c);
