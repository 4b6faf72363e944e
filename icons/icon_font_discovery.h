// Which icon font a library name stands for.
#pragma once

#include <string_view>

// The icon fonts whose maps come with the module rather than from the font library.
enum class BuiltInFont { none, fontAwesome, materialIcons, glyphicons };

// Which built-in font a library name stands for, from the one list of their names: "Font
// Awesome" and "FontAwesome" and "Material Icons" exactly, "Glyphicons Halflings" in any case.
BuiltInFont BuiltInFontOf(std::u16string_view name);
bool IsFontAwesome(std::u16string_view name);
bool IsMaterialIcons(std::u16string_view name);

// The file name of Font Awesome's font in its folder.
constexpr std::u16string_view kFontAwesomeFileName = u"fontawesome-webfont.ttf";
