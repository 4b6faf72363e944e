// Icon names with their code points, as a font's own stylesheet, JSON or glyph names give them.
#pragma once

#include <string>
#include <vector>

struct IconName {
    std::string name; // UTF-8
    char32_t code = 0;
    int line = 0; // where the source gave it; 0 when the source has no lines
};

// A rule or an entry of the source that gave no icon, with its line.
struct ReadProblem {
    int line = 0;
    std::string what;
};

struct IconNames {
    std::vector<IconName> icons; // in the order of the source
    std::vector<ReadProblem> problems;
};

// Code points an icon can stand on: characters from U+0020 up, no surrogates.
inline bool IsIconCode(char32_t code)
{
    return code >= 0x20 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
}

// "U+F02DC"
std::string CodeText(char32_t code);
