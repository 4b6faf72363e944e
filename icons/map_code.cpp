#include "icons/map_code.h"

#include <cstdint>

#include "platform/text.h"

char16_t MapCodeCharacter(std::u16string_view code)
{
    if (code.size() == 1)
        return code[0];
    std::size_t i = 0;
    while (i < code.size() && platform::IsSpace(code[i]))
        ++i;
    bool negative = false;
    if (i < code.size() && (code[i] == u'+' || code[i] == u'-'))
        negative = code[i++] == u'-';
    if (i + 1 < code.size() && code[i] == u'0' && (code[i + 1] == u'x' || code[i + 1] == u'X'))
        i += 2;
    std::uint32_t value = 0;
    for (; i < code.size(); ++i) {
        const char16_t c = code[i];
        std::uint32_t digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            break;
        value = ((value << 4) | digit) & 0xFFFF;  // only the low 16 bits matter
    }
    if (negative)
        value = (0x10000 - value) & 0xFFFF;
    return static_cast<char16_t>(value);
}
