// Which icon font a library name stands for.
#pragma once

#include <string_view>

// "Font Awesome" or "FontAwesome", exactly.
bool IsFontAwesome(std::u16string_view name);
// "Material Icons", exactly.
bool IsMaterialIcons(std::u16string_view name);

// The file name of Font Awesome's font in its folder.
constexpr std::u16string_view kFontAwesomeFileName = u"fontawesome-webfont.ttf";
